#pragma once

#include "tests/support/TemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// Audio files for the reference-curve tests, written at test time: through the
// framework's own writers, by Debian's lame for MP3, or byte by byte for headers that
// no writer would produce.
namespace ReferenceFixtures
{
    /** A folder of its own under the temporary folder, removed with the object. */
    struct ScratchFolder : public TemporaryFolder
    {
        juce::File file (const juce::String& name) const { return child (name); }
    };

    /** Writes the channels (all of one length) with a format's writer; bits 32 in WAV is
        float. False when the format cannot write them. */
    inline bool writeAudio (juce::AudioFormat& format, const juce::File& file, double rate,
                            const std::vector<std::vector<float>>& channels, int bits, int quality = 0)
    {
        file.deleteFile();
        auto stream = file.createOutputStream();
        if (stream == nullptr)
            return false;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, (unsigned int) channels.size(),
                                                                                 bits, {}, quality));
        if (writer == nullptr)
            return false;
        stream.release();   // the writer owns it now

        std::vector<const float*> pointers;
        for (auto& c : channels)
            pointers.push_back (c.data());
        return writer->writeFromFloatArrays (pointers.data(), (int) pointers.size(), (int) channels[0].size());
    }

    inline bool writeWav (const juce::File& file, double rate, const std::vector<std::vector<float>>& channels, int bits = 32)
    {
        juce::WavAudioFormat wav;
        return writeAudio (wav, file, rate, channels, bits);
    }

    /** An MP3 of a 16-bit WAV, encoded by lame at 192 kbit/s. */
    inline bool writeMp3 (const juce::File& file, double rate, const std::vector<std::vector<float>>& channels)
    {
        const auto wav = file.withFileExtension (".source.wav");
        if (! writeWav (wav, rate, channels, 16))
            return false;
        juce::ChildProcess lame;
        const juce::StringArray command { "lame", "--quiet", "-b", "192", wav.getFullPathName(), file.getFullPathName() };
        const bool ran = lame.start (command) && lame.waitForProcessToFinish (60000) && lame.getExitCode() == 0;
        wav.deleteFile();
        return ran && file.existsAsFile();
    }

    /** A sine in one channel. */
    inline std::vector<float> sine (int frames, double hz, double rate, float amplitude)
    {
        std::vector<float> s ((size_t) frames);
        for (int i = 0; i < frames; ++i)
            s[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
        return s;
    }

    /** A 108-byte PCM WAV whose header claims any channel count, rate and data length:
        the fields as the header stores them (16 bits a sample), then 64 bytes of zeros. */
    inline bool writeForgedWav (const juce::File& file, uint16_t channels, uint32_t rate, uint32_t dataBytes)
    {
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt (100);
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (1);                                   // PCM
        out.writeShort ((short) channels);
        out.writeInt ((int) rate);
        out.writeInt ((int) (rate * 2u * channels));          // bytes per second
        out.writeShort ((short) (uint16_t) (channels * 2u));  // block align
        out.writeShort (16);
        out.write ("data", 4);
        out.writeInt ((int) dataBytes);
        for (int i = 0; i < 64; ++i)
            out.writeByte (0);
        jassert (out.getDataSize() == 108);
        return file.replaceWithData (out.getData(), out.getDataSize());
    }
}

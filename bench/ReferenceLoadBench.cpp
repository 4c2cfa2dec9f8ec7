#include <benchmark/benchmark.h>

#include "tests/support/ReferenceFixtures.h"
#include "views/reference/ReferenceAnalysis.h"
#include "views/reference/ReferenceCurve.h"

#include <cstdio>
#include <memory>
#include <vector>

// A dropped reference file read and analysed: ten minutes of stereo pink noise at 48 kHz
// (3515 blocks of 8192 frames) as 16-bit WAV, 16-bit FLAC, Ogg Vorbis at 160 kbit/s and
// MP3 at 192 kbit/s. The files are written once into a folder under the temporary folder
// and kept for later runs. BM_ReferenceDecode reads the same blocks without analysing
// them, for the share that the decoder itself takes.
namespace
{
    constexpr double rate = 48000.0;
    constexpr int seconds = 600;
    const char* const extensions[] { ".wav", ".flac", ".ogg", ".mp3" };

    /** Pink noise (Paul Kellet's economy filter over white noise), well below full scale. */
    std::vector<float> pinkNoise (int frames, int seed)
    {
        std::vector<float> s ((size_t) frames);
        juce::Random rng (seed);
        double b0 = 0.0, b1 = 0.0, b2 = 0.0;
        for (auto& x : s)
        {
            const double white = rng.nextFloat() * 2.0 - 1.0;
            b0 = 0.99765 * b0 + white * 0.0990460;
            b1 = 0.96300 * b1 + white * 0.2965164;
            b2 = 0.57000 * b2 + white * 1.0526913;
            x = (float) (0.05 * (b0 + b1 + b2 + white * 0.1848));
        }
        return s;
    }

    juce::File benchFile (int format)
    {
        static const auto folder = []
        {
            auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kavelo-reference-bench");
            f.createDirectory();
            return f;
        }();
        return folder.getChildFile (juce::String ("pink-") + juce::String (seconds) + "s" + extensions[format]);
    }

    bool ensureFiles()
    {
        bool all = true;
        for (int f = 0; f < 4; ++f)
            all = all && benchFile (f).existsAsFile();
        if (all)
            return true;

        std::fprintf (stderr, "writing the reference benchmark's files into %s\n",
                      benchFile (0).getParentDirectory().getFullPathName().toRawUTF8());
        const int frames = (int) rate * seconds;
        const std::vector<std::vector<float>> stereo { pinkNoise (frames, 11), pinkNoise (frames, 12) };
        juce::WavAudioFormat wav;
        juce::FlacAudioFormat flac;
        juce::OggVorbisAudioFormat ogg;
        return ReferenceFixtures::writeAudio (wav, benchFile (0), rate, stereo, 16)
            && ReferenceFixtures::writeAudio (flac, benchFile (1), rate, stereo, 16)
            && ReferenceFixtures::writeAudio (ogg, benchFile (2), rate, stereo, 16, 5)
            && ReferenceFixtures::writeMp3 (benchFile (3), rate, stereo);
    }

    void BM_ReferenceLoad (benchmark::State& state)
    {
        if (! ensureFiles())
        {
            state.SkipWithError ("could not write the files");
            return;
        }
        const auto file = benchFile ((int) state.range (0));
        ReferenceCurve curve;
        for (auto _ : state)
            if (! curve.loadFromFile (file))
                state.SkipWithError ("the file did not load");
    }

    void BM_ReferenceDecode (benchmark::State& state)
    {
        if (! ensureFiles())
        {
            state.SkipWithError ("could not write the files");
            return;
        }
        const auto file = benchFile ((int) state.range (0));
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        juce::AudioBuffer<float> buffer (2, ReferenceAnalysis::blockSize);
        for (auto _ : state)
        {
            std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
            for (juce::int64 start = 0; reader != nullptr && start + ReferenceAnalysis::blockSize <= reader->lengthInSamples;
                 start += ReferenceAnalysis::blockSize)
                reader->read (&buffer, 0, ReferenceAnalysis::blockSize, start, true, true);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }
}

// Format: 0 WAV, 1 FLAC, 2 Ogg Vorbis, 3 MP3.
BENCHMARK (BM_ReferenceLoad)->ArgName ("format")->DenseRange (0, 3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ReferenceDecode)->ArgName ("format")->DenseRange (0, 3)->Unit (benchmark::kMillisecond)->UseRealTime();

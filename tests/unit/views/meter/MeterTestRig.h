#pragma once

#include "engine/KaveloAudioProcessor.h"
#include "views/meter/MeterComponent.h"

#include <cmath>
#include <functional>

/** A processor at 48 kHz with a level meter on it: feeds generated stereo audio through
    the processor's audio path (ring, loudness meter, peak levels) and runs frames. */
struct MeterTestRig
{
    KaveloAudioProcessor processor;
    MeterComponent meter { processor };
    long long samplesFed = 0;

    static constexpr double rate = 48000.0;
    static constexpr int audioBlock = 512;

    MeterTestRig() { processor.prepareToPlay (rate, audioBlock); }

    void set (const char* id, float value)
    {
        auto* param = processor.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** Feeds numSamples samples per channel; gen gets the running sample index and the channel. */
    void feed (int numSamples, const std::function<float (long long, int)>& gen)
    {
        juce::AudioBuffer<float> buffer (2, audioBlock);
        juce::MidiBuffer midi;
        for (int done = 0; done < numSamples; done += audioBlock)
        {
            const int n = std::min (audioBlock, numSamples - done);
            buffer.setSize (2, n, false, false, true);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (c, i, gen (samplesFed + i, c));
            processor.processBlock (buffer, midi);
            samplesFed += n;
        }
    }

    /** A sine on both channels at a level in dBFS (peak). */
    void feedSine (float dbfs, double hz, int numSamples)
    {
        const float amplitude = std::pow (10.0f, dbfs / 20.0f);
        feed (numSamples, [=] (long long n, int) {
            return amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) n / rate);
        });
    }

    void feedSilence (int numSamples) { feed (numSamples, [] (long long, int) { return 0.0f; }); }

    void frames (int count)
    {
        for (int i = 0; i < count; ++i)
            meter.updateFrame();
    }

    const MeterState& state() const { return meter.getMeterState(); }
};

/** The painted meter over the dark panel colour it sits on in the editor (the meter paints
    no background of its own outside the VU row), for a person to look at. */
inline juce::Image onPanel (const juce::Image& painted)
{
    juce::Image out (juce::Image::ARGB, painted.getWidth(), painted.getHeight(), true);
    juce::Graphics g (out);
    g.fillAll (juce::Colour (0xFF0B0D12u));
    g.drawImageAt (painted, 0, 0);
    return out;
}

#pragma once

#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "tests/support/TestSupport.h"
#include "views/spectrum/SpectrumComponent.h"
#include "views/spectrum/SpectrumMapping.h"

#include <vector>

/** A spectrum view the size of the full layout's spectrum panel on a flat spectrum at about
    -30 dB (one impulse in the middle of the newest window has the same magnitude in every
    bin), followed exactly (no smoothing) and untilted, with no history line and the glides
    settled: 20 Hz .. 20 kHz, +6 .. -84 dB, which the mapping matches. */
class FlatSpectrumFixture : public ::testing::Test
{
protected:
    static constexpr int width = 848, height = 255;
    static constexpr int fftIndex = 3, fftLength = 4096;
    static constexpr float impulse = 32.4f;

    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 512);
        set ("fftSize", (float) fftIndex);
        set ("specSmooth", 0.0f);
        set ("tilt", 0.0f);
        set ("specHistory", 0.0f);
        writeImpulse (impulse);

        view.setBounds (0, 0, width, height);
        settle();
        mapping.area = SpectrumMapping::plotAreaFor ((float) width, (float) height);
        mapping.floorDb = -84.0f;
    }

    void set (const char* id, float value)
    {
        auto* param = processor.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** A window of silence with one sample of the amplitude in its middle. */
    void writeImpulse (float amplitude)
    {
        std::vector<float> samples (fftLength, 0.0f);
        samples[fftLength / 2] = amplitude;
        processor.captureRing.write (samples.data(), samples.data(), fftLength);
    }

    void frames (int count)
    {
        for (int i = 0; i < count; ++i)
            view.updateFrame();
    }

    /** Enough frames for the glides to arrive. */
    void settle() { frames (80); }

    juce::Image paint (const char* name)
    {
        auto image = TestSupport::paintComponent (view, width, height);
        TestSupport::saveImage (image, name);
        return image;
    }

    KaveloAudioProcessor processor;
    SpectrumComponent view { processor };
    SpectrumMapping mapping;
};

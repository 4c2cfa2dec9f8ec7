// The whole window's picture after a run of frames, against pictures kept in
// tests/data/renders: the work a frame does may change, the picture it leaves may not.
// Each case sets some parameters, feeds a fixed busy signal through the processor for a
// number of refresh passes (the window painted after every pass, as a window whose views
// all move is) and compares the last paint with its kept picture, to within 1 per channel.
//
// KAVELO_WRITE_RENDERS=FOLDER writes the pictures into FOLDER instead of comparing; that
// is how the kept pictures were made.

#include <gtest/gtest.h>

#include "editor/KaveloAudioProcessorEditor.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
    struct RenderCase
    {
        const char* name;
        std::vector<std::pair<const char*, float>> parameters;   // plain values
        int width, height, frames;
    };

    void setPlain (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** 512-sample stereo blocks of bass, mids, highs and seeded noise, the right channel
        a little different from the left so that the goniometer opens up. */
    struct BusySignal
    {
        void fill (juce::AudioBuffer<float>& block)
        {
            for (int i = 0; i < block.getNumSamples(); ++i, ++n)
            {
                const double t = (double) n / 48000.0;
                const double tau = 2.0 * juce::MathConstants<double>::pi;
                const float tones = (float) (0.35 * std::sin (tau * 80.0 * t) + 0.2 * std::sin (tau * 660.0 * t)
                                             + 0.08 * std::sin (tau * 5200.0 * t));
                block.setSample (0, i, tones + 0.2f * (rng.nextFloat() - 0.5f));
                block.setSample (1, i, 0.8f * tones + 0.2f * (rng.nextFloat() - 0.5f));
            }
        }

        juce::Random rng { 7 };
        long n = 0;
    };

    struct Difference
    {
        int pixels = 0, largest = 0;
    };

    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const int delta = std::max ({ std::abs (p.getAlpha() - q.getAlpha()), std::abs (p.getRed() - q.getRed()),
                                              std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()) });
                d.largest = std::max (d.largest, delta);
                d.pixels += delta > 1 ? 1 : 0;
            }
        return d;
    }

    juce::Image render (const RenderCase& c)
    {
        KaveloAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        for (const auto& [id, value] : c.parameters)
            setPlain (processor, id, value);

        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        BusySignal signal;
        for (int i = 0; i < 80; ++i)   // the ring holds more than the largest transform
        {
            signal.fill (block);
            processor.processBlock (block, midi);
        }

        KaveloAudioProcessorEditor editor (processor);
        editor.setSize (c.width, c.height);
        double now = 1000.0;
        editor.refreshClock = [&now] { return now; };
        editor.spectrogramView.spectrogramClock = [&now] { return now; };
        editor.spectrumView.spectrogramClock = [&now] { return now; };

        juce::Image image;
        for (int frame = 0; frame < c.frames; ++frame)
        {
            for (int b = 0; b < 2; ++b)   // about 10 ms of audio per pass
            {
                signal.fill (block);
                processor.processBlock (block, midi);
            }
            now += 10.0;
            editor.refreshFrame();
            image = TestSupport::paintComponent (editor, c.width, c.height);
        }
        return image;
    }

    const std::vector<RenderCase>& renderCases()
    {
        static const std::vector<RenderCase> cases {
            // Everything at its defaults: spectrum line with its history, scrolling oscilloscope,
            // polar samples, meters.
            { "window-defaults", {}, 1200, 660, 40 },
            // SPLIT without the history line, with the piano strip, a triggered trace, Lissajous,
            // the Low focus and a K-14 scale.
            { "window-split", { { "spectrogram", 1.0f }, { "sgSplit", 1.0f }, { "specHistory", 0.0f },
                                { "specPiano", 1.0f }, { "scopeMs", 20.0f }, { "gonioMode", 0.0f },
                                { "focus", 1.0f }, { "meterScale", 2.0f } }, 1200, 660, 40 },
            // The spectrogram alone in a larger window, bars on the spectrum's side, polar levels,
            // the flat colour, a free-running scope and a loudness target.
            { "window-spectrogram", { { "spectrogram", 1.0f }, { "specBands", 96.0f }, { "gonioMode", 2.0f },
                                      { "staticColor", 1.0f }, { "scopeFree", 1.0f }, { "scopeMs", 100.0f },
                                      { "loudTarget", 8.0f } }, 1600, 900, 40 },
            // Bars at the default size, a reference shape, the spectrum's frequency colours off.
            { "window-bars", { { "specBands", 48.0f }, { "specRefFactory", 2.0f }, { "specFreqColor", 0.0f },
                               { "scopeMs", 50.0f } }, 1200, 660, 30 },
        };
        return cases;
    }
}

class FrameRenders : public testing::TestWithParam<RenderCase> {};

TEST_P (FrameRenders, LastPaintEqualsTheKeptPicture)
{
    const auto& c = GetParam();
    const auto image = render (c);
    const auto name = juce::String (c.name) + ".png";

    const auto writeTo = juce::SystemStats::getEnvironmentVariable ("KAVELO_WRITE_RENDERS", {});
    if (writeTo.isNotEmpty())
    {
        const juce::File file = juce::File (writeTo).getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out));
        GTEST_SKIP() << "written " << file.getFullPathName();
    }

    const auto kept = juce::ImageFileFormat::loadFrom (juce::File (KAVELO_TEST_DATA_DIR).getChildFile ("renders").getChildFile (name));
    ASSERT_TRUE (kept.isValid()) << name;
    ASSERT_EQ (kept.getWidth(), image.getWidth());
    ASSERT_EQ (kept.getHeight(), image.getHeight());

    const auto d = compare (image, kept.convertedToFormat (juce::Image::ARGB));
    if (d.pixels > 0)
        TestSupport::saveImage (image, juce::String ("render-") + c.name, true);
    EXPECT_EQ (d.pixels, 0) << "largest difference " << d.largest;
}

INSTANTIATE_TEST_SUITE_P (Window, FrameRenders, testing::ValuesIn (renderCases()),
                          [] (const testing::TestParamInfo<RenderCase>& param)
                          {
                              auto name = std::string (param.param.name);
                              for (auto& ch : name)
                                  if (ch == '-') ch = '_';
                              return name;
                          });

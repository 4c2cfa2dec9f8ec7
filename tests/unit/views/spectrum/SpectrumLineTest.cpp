// The spectrum line's smoothing: steady tones drawn at their level, noise as smooth as
// before. The plain Gaussian that the line used before (gaussianSmooth, tested on its own
// in SpectrumSmoothingTest) is the reference the noise comparison measures against.

#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "tests/support/TestSupport.h"
#include "views/spectrum/GaussianSmooth.h"
#include "views/spectrum/PeakKeepingSmooth.h"
#include "views/spectrum/SpectrumColumns.h"
#include "views/spectrum/SpectrumComponent.h"
#include "views/spectrum/SpectrumMapping.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr float gap = emptyColumnDb;
    constexpr float drawnFloor = undrawnColumnDb;

    void setParameter (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** A spectrum view at 48 kHz with every other setting at its default. */
    struct SpectrumRig
    {
        explicit SpectrumRig (int fftIndex, int width = 848, int height = 255)
        {
            processor.prepareToPlay (rate, 512);
            setParameter (processor, "fftSize", (float) fftIndex);
            view.setBounds (0, 0, width, height);
            fftLength = 512 << fftIndex;
        }

        void writeTone (double hz, float levelDb)
        {
            const float amplitude = juce::Decibels::decibelsToGain (levelDb);
            std::vector<float> s ((size_t) fftLength);
            for (int i = 0; i < fftLength; ++i)
                s[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
            processor.captureRing.write (s.data(), s.data(), fftLength);
        }

        void frames (int n)
        {
            for (int i = 0; i < n; ++i)
                view.updateFrame();
        }

        SpectrumMapping mapping() const
        {
            SpectrumMapping m;
            m.area = SpectrumMapping::plotAreaFor ((float) view.getWidth(), (float) view.getHeight());
            m.floorDb = 6.0f - 90.0f;   // the default range, settled
            return m;
        }

        /** The line's columns before smoothing: the loudest display level of the bins in
            each column, from the view's own smoothed levels (default tilt of 2 dB/oct). */
        std::vector<float> rawColumns()
        {
            const int bins = fftLength / 2;
            levels.resize ((size_t) bins);
            octaves.resize ((size_t) bins);
            for (int k = 0; k < bins; ++k)
                levels[(size_t) k] = view.levelAtFrequency ((float) (k * rate / fftLength));
            fillBinOctaves (octaves.data(), bins, fftLength, rate);

            BinLevels b;
            b.levelsDb = levels.data();
            b.octaves = octaves.data();
            b.binCount = bins;
            b.fftLength = fftLength;
            b.sampleRate = rate;
            b.tiltDbPerOct = 2.0f;

            const auto m = mapping();
            std::vector<float> columns ((size_t) columnCountFor (m.area.getWidth()));
            aggregateColumns (b, m, columns.data(), (int) columns.size());
            return columns;
        }

        KaveloAudioProcessor processor;
        SpectrumComponent view { processor };
        int fftLength = 0;
        std::vector<float> levels, octaves;
    };

    std::vector<float> drawnLine (std::vector<float> columns)
    {
        PeakKeepingSmoothScratch scratch;
        peakKeepingSmooth (columns.data(), (int) columns.size(), drawnFloor, columnSmoothingRadius ((int) columns.size()), scratch);
        return columns;
    }

    std::vector<float> gaussianLine (std::vector<float> columns)
    {
        GaussianSmoothScratch scratch;
        gaussianSmooth (columns.data(), (int) columns.size(), drawnFloor, columnSmoothingRadius ((int) columns.size()), scratch);
        return columns;
    }

    int highestColumn (const std::vector<float>& columns)
    {
        return (int) (std::max_element (columns.begin(), columns.end()) - columns.begin());
    }

    /** The line as drawn: straight segments between the drawn columns. Its mean absolute
        step per pixel column and its mean level over the columns it spans. */
    struct LineFigures
    {
        double meanStep = 0.0, meanLevel = 0.0;

        static LineFigures of (const std::vector<float>& columns)
        {
            LineFigures f;
            int previous = -1, span = 0;
            for (int c = 0; c < (int) columns.size(); ++c)
            {
                if (columns[(size_t) c] < drawnFloor)
                    continue;
                if (previous >= 0)
                {
                    const double a = columns[(size_t) previous], b = columns[(size_t) c];
                    f.meanStep += std::abs (b - a);
                    f.meanLevel += (a + b) * 0.5 * (c - previous);
                    span += c - previous;
                }
                previous = c;
            }
            f.meanStep /= std::max (span, 1);
            f.meanLevel /= std::max (span, 1);
            return f;
        }
    };
}

// peakProminence: how far a drawn local maximum stands above everything around it
// except its nearest drawn neighbours (the flanks of a tone's main lobe).
TEST (PeakKeepingSmooth, Prominence)
{
    struct Case { std::vector<float> raw; int index, radius; float prominence; };
    const Case cases[] {
        { { -50, -50, -10, -50, -50 }, 2, 2, 40.0f },                   // flanks left out, the rest is -50
        { { -50, -50, -10, -50, -50 }, 1, 2, 0.0f },                    // not a local maximum
        { { -20, -12, -10, -14, -30, -40 }, 2, 2, 10.0f },              // the higher side (-20) counts
        { { -20, -12, -10, -14, -30, 0 }, 2, 2, 10.0f },                // beyond the radius: not counted
        // Sparse columns: the search goes on past the radius to the second drawn column.
        { { gap, gap, gap, gap, -10, gap, gap, gap, -16, gap, gap, gap, -40, gap, 5 }, 4, 2, 30.0f },
        { { -10, -20 }, 0, 3, 0.0f },                                   // nothing beyond the flank
        { { -30, gap, -10 }, 1, 3, 0.0f },                              // an undrawn column
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (peakProminence (c.raw.data(), (int) c.raw.size(), c.index, c.radius, drawnFloor), c.prominence)
            << "index " << c.index << " of " << c.raw.size();
}

// Without a prominent peak the line is the Gaussian's; a prominent one keeps its level,
// its surroundings rise towards it and nothing rises above what was measured nearby.
TEST (PeakKeepingSmooth, KeepsPeaksAndOtherwiseSmoothsLikeTheGaussian)
{
    struct Case { const char* what; std::vector<float> raw; int radius; bool peak; };
    const Case cases[] {
        { "ripple", { -40, -43, -38, -41, -44, -39, -42, -40, -37, -41, -43, -40 }, 3, false },
        { "one column", { -90, -90, -88, -90, -91, -12, -90, -89, -90, -90, -92, -90 }, 3, true },
        { "two columns", { -80, -80, -80, -81, -14, -13, -80, -80, -79, -80 }, 3, true },
        { "sparse bins", { -60, gap, gap, -18, gap, gap, -12, gap, gap, -18, gap, gap, -55, gap, gap, -60 }, 3, true },
        { "at the edge", { -10, -70, -72, -70, -71, -70, -72, -70 }, 3, true },
    };
    for (const auto& c : cases)
    {
        const auto gaussian = gaussianLine (c.raw);
        auto values = c.raw;
        PeakKeepingSmoothScratch scratch;
        peakKeepingSmooth (values.data(), (int) values.size(), drawnFloor, c.radius, scratch);

        const int peak = highestColumn (c.raw);
        for (size_t i = 0; i < values.size(); ++i)
        {
            if (c.raw[i] < drawnFloor)
            {
                EXPECT_EQ (values[i], c.raw[i]) << c.what << ": gaps stay gaps";
                continue;
            }
            EXPECT_GE (values[i], gaussian[i] - 1e-4f) << c.what << " " << i;
            const int from = std::max (0, (int) i - c.radius), to = std::min ((int) values.size() - 1, (int) i + c.radius);
            const float nearby = *std::max_element (c.raw.begin() + from, c.raw.begin() + to + 1);
            EXPECT_LE (values[i], nearby + 1e-4f) << c.what << " " << i;
            if (! c.peak)
            {
                EXPECT_NEAR (values[i], gaussian[i], 1e-4f) << c.what << " " << i;
            }
        }
        if (c.peak)
        {
            EXPECT_NEAR (values[(size_t) peak], c.raw[(size_t) peak], 1e-4f) << c.what;
            EXPECT_GT (gaussian[(size_t) peak], -100.0f);
            EXPECT_LT (gaussian[(size_t) peak], c.raw[(size_t) peak] - 1.0f) << c.what << ": the Gaussian alone pulls it down";
        }
    }
    // Radius 0 changes nothing.
    std::vector<float> values { -50, -10, -50 };
    PeakKeepingSmoothScratch scratch;
    peakKeepingSmooth (values.data(), 3, drawnFloor, 0, scratch);
    EXPECT_EQ (values, (std::vector<float> { -50, -10, -50 }));
}

// A steady sine is drawn at its level: the line's highest column is within 1 dB of the
// loudest bin (what bars mode draws for the tone), at every FFT size, at 50 Hz, 1 kHz and
// 10 kHz, on a bin centre or between bins, loud or quiet.
TEST (SpectrumLine, SteadyTonesAreDrawnAtTheirLevel)
{
    for (float levelDb : { -12.0f, -50.0f })
        for (int fftIndex = 0; fftIndex <= 6; ++fftIndex)
            for (double nominal : { 50.0, 1000.0, 10000.0 })
                for (bool centred : { false, true })
                {
                    SpectrumRig rig (fftIndex);
                    const double binHz = rate / rig.fftLength;
                    const double hz = centred ? std::round (nominal / binHz) * binHz : nominal;
                    rig.writeTone (hz, levelDb);
                    rig.frames (60);

                    const auto raw = rig.rawColumns();
                    const auto line = drawnLine (raw);
                    const int top = highestColumn (raw);
                    const auto where = juce::String (levelDb) + " dB, " + juce::String (rig.fftLength) + " points, "
                                     + juce::String (hz, 2) + " Hz";

                    // The loudest bin is the tone's (tilt 2 dB/oct about 1 kHz; below the first
                    // bin, at 512 points and 50 Hz, the first bin's leakage).
                    const float tilted = levelDb + 2.0f * (float) std::log2 (hz / 1000.0);
                    if (hz > binHz)
                    {
                        EXPECT_NEAR (raw[(size_t) top], tilted, 1.6f) << where;
                        const auto m = rig.mapping();
                        const float x = (float) top + m.area.getX();
                        EXPECT_GE (x, m.frequencyToX ((float) (hz - 1.5 * binHz)) - 1.0f) << where;
                        EXPECT_LE (x, m.frequencyToX ((float) (hz + 1.5 * binHz)) + 1.0f) << where;
                    }

                    EXPECT_NEAR (*std::max_element (line.begin(), line.end()), raw[(size_t) top], 1.0f) << where;
                    EXPECT_NEAR (line[(size_t) top], raw[(size_t) top], 1.0f) << where;
                }
}

// Broadband noise keeps the smooth line: against the plain Gaussian, the mean step
// from column to column grows by at most 25 % and the mean level moves by less than 1 dB.
TEST (SpectrumLine, NoiseIsAsSmoothAsWithThePlainGaussian)
{
    struct Case { int fftIndex, width; };
    for (const auto c : { Case { 0, 848 }, Case { 3, 848 }, Case { 5, 848 }, Case { 6, 848 }, Case { 5, 1600 }, Case { 5, 400 } })
    {
        SpectrumRig rig (c.fftIndex, c.width);
        std::mt19937 random (18);
        std::normal_distribution<float> noise (0.0f, 0.1f);
        std::vector<float> block (800);   // one frame's worth at 60 frames per second

        double gaussianStep = 0.0, lineStep = 0.0, gaussianLevel = 0.0, lineLevel = 0.0;
        constexpr int measured = 40;
        for (int frame = 0; frame < 100 + measured; ++frame)
        {
            for (auto& v : block)
                v = noise (random);
            rig.processor.captureRing.write (block.data(), block.data(), (int) block.size());
            rig.view.updateFrame();
            if (frame < 100)
                continue;

            const auto raw = rig.rawColumns();
            const auto plain = LineFigures::of (gaussianLine (raw));
            const auto line = LineFigures::of (drawnLine (raw));
            gaussianStep += plain.meanStep;
            lineStep += line.meanStep;
            gaussianLevel += plain.meanLevel;
            lineLevel += line.meanLevel;
        }

        const auto where = juce::String (512 << c.fftIndex) + " points, " + juce::String (c.width) + " px";
        EXPECT_LE (lineStep, gaussianStep * 1.25) << where;
        EXPECT_NEAR (lineLevel / measured, gaussianLevel / measured, 1.0) << where;
        EXPECT_GT (gaussianStep / measured, 0.05) << where << ": the noise line is not flat";
    }
}

// End to end at the default size: a -12 dBFS, 1 kHz sine (tilt 0 there) reads -12 off the
// painted line against the dB axis, and the history line holds it after the tone stops.
TEST (SpectrumLine, PaintedLineAndHistoryReadTheTonesLevel)
{
    SpectrumRig rig (5);
    setParameter (rig.processor, "staticColor", 1.0f);   // one opaque stroke, no glow
    rig.writeTone (1000.0, -12.0f);
    rig.frames (60);

    const auto m = rig.mapping();
    const int centre = juce::roundToInt (m.frequencyToX (1000.0f));

    // The stroke is 1.8 px (1.1 px for the history): its top edge lies half that above the
    // curve. The topmost row that the stroke covers by about a third or more holds that edge
    // (the grid lines and the background stay far darker).
    auto peakLevel = [&] (const juce::Image& image, float halfStroke)
    {
        int best = image.getHeight();
        for (int x = centre - 8; x <= centre + 8; ++x)
            for (int y = (int) m.area.getY(); y < best; ++y)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getRed() + c.getGreen() + c.getBlue() > 160)
                {
                    best = y;
                    break;
                }
            }
        const float y = (float) best + 0.15f + halfStroke;
        return 6.0f - (y - m.area.getY()) / m.area.getHeight() * (6.0f - m.floorDb);
    };

    const auto line = TestSupport::paintComponent (rig.view, rig.view.getWidth(), rig.view.getHeight());
    TestSupport::saveImage (line, "spectrum-line-tone.png");
    EXPECT_NEAR (peakLevel (line, 0.9f), -12.0f, 1.0f);

    // Silence: the line drops away, the history falls 0.12 dB per frame from -12.
    const std::vector<float> silence ((size_t) rig.fftLength, 0.0f);
    rig.processor.captureRing.write (silence.data(), silence.data(), rig.fftLength);
    rig.frames (25);
    ASSERT_LT (rig.view.levelAtFrequency (1000.0f), -100.0f);
    const auto history = TestSupport::paintComponent (rig.view, rig.view.getWidth(), rig.view.getHeight());
    TestSupport::saveImage (history, "spectrum-history-tone.png");
    EXPECT_NEAR (peakLevel (history, 0.55f), -12.0f - 25 * 0.12f, 1.0f);
}

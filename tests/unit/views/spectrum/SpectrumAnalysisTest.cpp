#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "views/spectrum/SpectrumComponent.h"

#include <fftw3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int longest = 32768;

    void setParameter (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        ASSERT_NE (param, nullptr) << id;
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** A processor at 48 kHz whose spectrum follows every frame exactly ("specSmooth" 0). */
    class SpectrumAnalysisTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            processor.prepareToPlay (rate, 512);
            setParameter (processor, "specSmooth", 0.0f);
        }

        /** Writes the newest `longest` samples of both channels into the ring. */
        void writeSignal (const std::vector<float>& left, const std::vector<float>& right)
        {
            processor.captureRing.write (left.data(), right.data(), (int) left.size());
        }

        static std::vector<float> sine (double hz, float amplitude)
        {
            std::vector<float> s (longest);
            for (int i = 0; i < longest; ++i)
                s[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
            return s;
        }

        void writeSilence() { writeSignal (std::vector<float> (longest), std::vector<float> (longest)); }

        KaveloAudioProcessor processor;
    };
}

// 1500 Hz at 48 kHz is bin N/32 for every size: a full-scale sine there reads 0 dB and the
// Hann window puts half its amplitude (-6.02 dB) into each neighbour. The window is the
// symmetric one (N - 1 in its cosine), which leaks a little less at small sizes: its
// neighbours read -5.995 dB at 512 points and approach -6.02 dB as the size grows.
TEST_F (SpectrumAnalysisTest, BinCentredSineReadsZeroDbAtEverySize)
{
    const auto tone = sine (1500.0, 1.0f);
    writeSignal (tone, tone);

    const float neighbourDb[] { -5.9952f, -6.0079f, -6.0142f, -6.0174f, -6.0190f, -6.0198f, -6.0202f };
    for (int index = 0; index <= 6; ++index)
    {
        setParameter (processor, "fftSize", (float) index);
        SpectrumComponent view (processor);
        view.updateFrame();

        const int n = 512 << index;
        ASSERT_EQ (view.getFftOrder(), 9 + index);
        const float binHz = (float) (rate / n);
        EXPECT_NEAR (view.levelAtFrequency (1500.0f), 0.0f, 0.005f) << n << " points";
        EXPECT_NEAR (view.levelAtFrequency (1500.0f - binHz), neighbourDb[index], 0.002f) << n << " points";
        EXPECT_NEAR (view.levelAtFrequency (1500.0f + binHz), neighbourDb[index], 0.002f) << n << " points";
        EXPECT_LT (view.levelAtFrequency (1500.0f + 10 * binHz), -90.0f) << n << " points";
    }
}

// Which signal is analysed: Stereo and Mid the mean, Side half the difference, Left and
// Right one channel.
TEST_F (SpectrumAnalysisTest, ChannelModeChoosesTheAnalysedSignal)
{
    setParameter (processor, "fftSize", 3.0f);
    writeSignal (sine (1500.0, 1.0f), sine (1500.0, -0.5f));

    struct Case { int mode; float db; };
    for (auto c : { Case { 0, -12.04f },      // (1 - 0.5) / 2 = 0.25
                    Case { 1, -12.04f },
                    Case { 2, -2.50f },       // (1 + 0.5) / 2 = 0.75
                    Case { 3, 0.0f },
                    Case { 4, -6.02f } })
    {
        setParameter (processor, "channelMode", (float) c.mode);
        SpectrumComponent view (processor);
        view.updateFrame();
        EXPECT_NEAR (view.levelAtFrequency (1500.0f), c.db, 0.01f) << "mode " << c.mode;
    }
}

// "specSmooth" 0.5: attack 0.75, release 0.5, from -120 dB; silence gives -120 dB bins.
TEST_F (SpectrumAnalysisTest, SmoothingSequenceRisesAndFalls)
{
    setParameter (processor, "fftSize", 3.0f);
    setParameter (processor, "specSmooth", 0.5f);
    SpectrumComponent view (processor);

    const auto tone = sine (1500.0, 1.0f);
    const float expected[] { -30.0f, -7.5f, -1.875f, -60.9375f, -90.46875f };
    for (int frame = 0; frame < 5; ++frame)
    {
        if (frame == 0)
            writeSignal (tone, tone);
        if (frame == 3)
            writeSilence();
        view.updateFrame();
        EXPECT_NEAR (view.levelAtFrequency (1500.0f), expected[frame], 0.01f) << "frame " << frame;
    }

    // A new FFT size restarts from -120 dB at the attack rate.
    writeSignal (tone, tone);
    for (int frame = 0; frame < 30; ++frame)
        view.updateFrame();
    EXPECT_NEAR (view.levelAtFrequency (1500.0f), 0.0f, 0.01f);
    setParameter (processor, "fftSize", 4.0f);
    view.updateFrame();
    EXPECT_EQ (view.getFftOrder(), 13);
    EXPECT_NEAR (view.levelAtFrequency (1500.0f), -30.0f, 0.01f);
}

// In the spectrogram role the spectrum stands still; forced back to the spectrum it
// resumes from the old levels.
TEST_F (SpectrumAnalysisTest, SpectrogramRoleHoldsTheSpectrum)
{
    setParameter (processor, "fftSize", 3.0f);
    const auto tone = sine (1500.0, 1.0f);
    writeSignal (tone, tone);
    SpectrumComponent view (processor);
    view.updateFrame();

    writeSilence();
    setParameter (processor, "spectrogram", 1.0f);
    EXPECT_TRUE (view.isSpectrogramShown());
    view.updateFrame();
    EXPECT_NEAR (view.levelAtFrequency (1500.0f), 0.0f, 0.01f);

    view.viewOverride = 1;
    EXPECT_FALSE (view.isSpectrogramShown());
    view.updateFrame();
    EXPECT_FLOAT_EQ (view.levelAtFrequency (1500.0f), -120.0f);

    view.viewOverride = 2;
    setParameter (processor, "spectrogram", 0.0f);
    EXPECT_TRUE (view.isSpectrogramShown());
}

// The lookup reads bin 1 for 0 Hz and the last bin above the Nyquist frequency.
TEST_F (SpectrumAnalysisTest, LevelAtFrequencyStaysInsideTheSpectrum)
{
    setParameter (processor, "fftSize", 0.0f);     // 512 points, 93.75 Hz per bin
    std::vector<float> left (longest), right (longest, 0.0f);
    for (int i = 0; i < longest; ++i)
        left[(size_t) i] = (float) (std::sin (2.0 * juce::MathConstants<double>::pi * 93.75 * i / rate)
                                    + std::sin (2.0 * juce::MathConstants<double>::pi * 255 * 93.75 * i / rate));
    writeSignal (left, right);
    setParameter (processor, "channelMode", 3.0f);

    SpectrumComponent view (processor);
    view.updateFrame();
    EXPECT_NEAR (view.levelAtFrequency (0.0f), 0.0f, 0.05f);
    EXPECT_NEAR (view.levelAtFrequency (30000.0f), 0.0f, 0.05f);
    EXPECT_LT (view.levelAtFrequency (12000.0f), -100.0f);
}

// An unprepared ring reads as zeros: every bin sits at -120 dB.
TEST (SpectrumAnalysis, UnpreparedRingGivesTheFloor)
{
    KaveloAudioProcessor processor;
    SpectrumComponent view (processor);
    view.updateFrame();
    for (float hz : { 0.0f, 100.0f, 1000.0f, 10000.0f })
        EXPECT_FLOAT_EQ (view.levelAtFrequency (hz), -120.0f) << hz;
}

// The framework's transform in this build is FFTW's: making one leaves FFTW wisdom behind,
// and its output is what FFTW itself computes with the same plan, bit for bit.
TEST (SpectrumTransform, FrameworkFftRunsOnFftw)
{
    const auto wisdomLength = []
    {
        char* text = fftwf_export_wisdom_to_string();
        const auto length = std::strlen (text);
        std::free (text);
        return length;
    };

    constexpr int order = 12, n = 1 << order;
    fftwf_forget_wisdom();
    const auto before = wisdomLength();
    juce::dsp::FFT fft (order);
    EXPECT_GT (wisdomLength(), before + 100);

    juce::Random random (7);
    std::vector<float> input ((size_t) (2 * n));
    for (int i = 0; i < n; ++i)
        input[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;

    auto ours = input;
    fft.performRealOnlyForwardTransform (ours.data(), true);

    auto theirs = input;
    auto* plan = fftwf_plan_dft_r2c_1d (n, theirs.data(), reinterpret_cast<fftwf_complex*> (theirs.data()),
                                        FFTW_ESTIMATE | FFTW_UNALIGNED);
    std::copy (input.begin(), input.end(), theirs.begin());
    fftwf_execute (plan);
    fftwf_destroy_plan (plan);

    for (int i = 0; i < n + 2; ++i)
        ASSERT_EQ (ours[(size_t) i], theirs[(size_t) i]) << "value " << i;
}

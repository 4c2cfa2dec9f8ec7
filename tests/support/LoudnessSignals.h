#pragma once

// Test signals for the loudness meter, generated in double precision and stored as
// the float samples the meter takes; plus a block-wise feeder and filter responses.

#include "engine/loudness/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace loudness_test
{
    constexpr double pi = 3.14159265358979323846;

    /** Floor of a window that holds only silence: 10 log10 (1e-12) - 0.691. */
    constexpr float silenceFloor = (float) (-120.0 - 0.691);

    struct Stereo
    {
        std::vector<float> left, right;
        int size() const { return (int) left.size(); }
    };

    /** Appends segments one after the other. Sines use the absolute sample index, so a
        sine that continues over several segments keeps its phase. */
    class SignalBuilder
    {
    public:
        explicit SignalBuilder (double sampleRate) : fs (sampleRate) {}

        /** A sine of the given peak level in dBFS in both channels. */
        SignalBuilder& sine (double frequency, double peakDb, double seconds, double phaseDegrees = 0.0)
        {
            const double amplitude = std::pow (10.0, peakDb / 20.0);
            const double phase = phaseDegrees * pi / 180.0;
            for (int64_t i = 0, n = samplesIn (seconds); i < n; ++i)
            {
                const double t = (double) signal.left.size();
                const auto v = (float) (amplitude * std::sin (2.0 * pi * frequency * t / fs + phase));
                signal.left.push_back (v);
                signal.right.push_back (v);
            }
            return *this;
        }

        /** Uniform white noise of the given RMS level in dBFS, independent in each channel;
            with a cut-off, then low-passed (4th-order Butterworth, continuous over segments). */
        SignalBuilder& noise (double rmsDb, double seconds, double lowPassHz = 0.0)
        {
            const double peak = std::pow (10.0, rmsDb / 20.0) * std::sqrt (3.0);
            if (lowPassHz > 0.0 && lowPassHz != cutOff)
            {
                cutOff = lowPassHz;
                for (int stage = 0; stage < 2; ++stage)
                {
                    const double q = stage == 0 ? 0.54119610014619701 : 1.3065629648763766;
                    const double w = 2.0 * pi * lowPassHz / fs, alpha = std::sin (w) / (2.0 * q), c = std::cos (w);
                    const double a0 = 1.0 + alpha;
                    lowPass[stage] = { (1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0 };
                }
            }

            auto filtered = [this, lowPassHz] (double x, double* z)
            {
                if (lowPassHz <= 0.0)
                    return x;
                for (int stage = 0; stage < 2; ++stage, z += 2)
                {
                    const auto& c = lowPass[stage];
                    const double y = c[0] * x + z[0];
                    z[0] = c[1] * x - c[3] * y + z[1];
                    z[1] = c[2] * x - c[4] * y;
                    x = y;
                }
                return x;
            };

            for (int64_t i = 0, n = samplesIn (seconds); i < n; ++i)
            {
                signal.left.push_back ((float) filtered (peak * uniform(), lowPassLeft));
                signal.right.push_back ((float) filtered (peak * uniform(), lowPassRight));
            }
            return *this;
        }

        SignalBuilder& silence (double seconds)
        {
            signal.left.resize (signal.left.size() + (size_t) samplesIn (seconds), 0.0f);
            signal.right.resize (signal.right.size() + (size_t) samplesIn (seconds), 0.0f);
            return *this;
        }

        int64_t samplesIn (double seconds) const { return std::llround (seconds * fs); }

        /** Uniform in [-1, 1), from a fixed xorshift sequence (the same on every platform). */
        double uniform()
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return (double) (state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
        }

        Stereo signal;

    private:
        double fs;
        uint64_t state = 0x9E3779B97F4A7C15ull;
        double cutOff = 0.0;
        LoudnessMeter::Biquad lowPass[2] {};
        double lowPassLeft[4] {}, lowPassRight[4] {};
    };

    /** Feeds the signal in blocks of blockSize (the last one shorter) and calls
        afterBlock (samplesSoFar) after each. */
    template <typename AfterBlock>
    void feed (LoudnessMeter& meter, const Stereo& s, int blockSize, AfterBlock&& afterBlock)
    {
        for (int pos = 0; pos < s.size(); pos += blockSize)
        {
            const int n = std::min (blockSize, s.size() - pos);
            meter.process (s.left.data() + pos, s.right.data() + pos, n);
            afterBlock (pos + n);
        }
    }

    inline void feed (LoudnessMeter& meter, const Stereo& s, int blockSize = 512)
    {
        feed (meter, s, blockSize, [] (int) {});
    }

    inline double toDb (double linear) { return 20.0 * std::log10 (linear); }

    /** Gain in dB of two cascaded biquads (b0, b1, b2, a1, a2) at frequency f. */
    inline double cascadeGainDb (const LoudnessMeter::Biquad& first, const LoudnessMeter::Biquad& second,
                                 double f, double fs)
    {
        const auto z1 = std::polar (1.0, -2.0 * pi * f / fs);
        auto response = [z1] (const LoudnessMeter::Biquad& c)
        {
            return (c[0] + c[1] * z1 + c[2] * z1 * z1) / (1.0 + c[3] * z1 + c[4] * z1 * z1);
        };
        return toDb (std::abs (response (first) * response (second)));
    }

    /** The 48 kHz K-weighting coefficients that ITU-R BS.1770 publishes. */
    constexpr LoudnessMeter::Biquad bs1770Shelf48k { 1.53512485958697, -2.69169618940638, 1.19839281085285,
                                                     -1.69065929318241, 0.73248077421585 };
    constexpr LoudnessMeter::Biquad bs1770HighPass48k { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

    /** How much lower than BS.1770's published filter the meter's K-weighting reads a
        sine of frequency f at 48 kHz (negative: lower). */
    inline double kWeightingDifferenceDb (const LoudnessMeter& meter48k, double f)
    {
        return cascadeGainDb (meter48k.getShelfCoefficients(), meter48k.getHighPassCoefficients(), f, 48000.0)
             - cascadeGainDb (bs1770Shelf48k, bs1770HighPass48k, f, 48000.0);
    }
}

#pragma once

#include <array>
#include <cstddef>

/** The level found at each stereo angle, in 180 bins of 2 degrees: bin b covers the
    angles from -180 + 2b to -178 + 2b degrees (bin 90 starts straight up).

    Each frame every bin first decays by 0.6 + 0.37 x persistence; then the frame's own
    level per bin (the loudest pair for Peak and Envelope, the RMS of its pairs for RMS,
    limited to 0..1) is folded in: Peak and RMS keep the louder of the decayed and the new
    value, Envelope rises by half the gap and falls by 5 % of it. */
class PolarLevels
{
public:
    static constexpr int numBins = 180;

    /** "gonioDetect" indices. Any other value detects like Peak. */
    enum Detection { peak = 0, rms = 1, envelope = 2 };

    /** The bin of a pair's mid and side: ((atan2(S, M) + pi) / (2 pi)) x 180, limited to
        0..179 and truncated; -1 when either value is NaN or infinite, so that such a pair
        never indexes a bin. */
    static int binIndex (float mid, float side) noexcept;

    /** The factor every bin is multiplied by at the start of a frame. */
    static float decayFactor (float persistence) noexcept;

    /** A decayed bin after the frame's value v (0..1) for the detection. */
    static float step (float decayedBin, float v, int detection) noexcept;

    /** One frame: decays the bins and folds in n pairs scaled by gain. Pairs below the
        silence threshold and pairs whose mid or side is NaN or infinite are skipped;
        a finite pair too loud to square still counts, at the top of the range. */
    void update (const float* left, const float* right, int numSamples,
                 float gain, int detection, float persistence) noexcept;

    void clear() noexcept                         { bins.fill (0.0f); }
    float operator[] (int bin) const noexcept     { return bins[(std::size_t) bin]; }
    float largest() const noexcept;

private:
    std::array<float, numBins> bins {};
};

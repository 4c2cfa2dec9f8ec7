#pragma once

/** The per-frame rules of the spectrum's levels: magnitude to dB, the attack and
    release smoothing, the slowly falling history line, and the glides of tilt,
    level range and frequency range towards their parameters. */

/** The lowest level of the spectrum, dB: silence and empty bins read this. */
constexpr float spectrumFloorDb = -120.0f;

/** How far the history line falls per frame, dB. */
constexpr float historyFallDbPerFrame = 0.12f;

struct SmoothingCoefficients
{
    float attack = 1.0f;
    float release = 1.0f;
};

/** From "specSmooth" s: attack 1 - s / 2 in 0.05..1, release 1 - s in 0.02..1. */
SmoothingCoefficients smoothingCoefficients (float smoothing) noexcept;

/** The level of a bin of an fftLength-point transform with a window summing to fftLength,
    from its squared magnitude |X|^2 = re^2 + im^2 (no square root needed):
    20 log10 (|X| x 2 / fftLength), at least -120 dB, and -120 dB when the amplitude is not
    above 0 (or not a number). A full-scale sine on a bin reads 0 dB. */
float squaredMagnitudeToDb (float squaredMagnitude, int fftLength) noexcept;

/** One frame of smoothing over count bins: each smoothed level moves towards the level of
    its squared magnitude by the attack coefficient when rising, else by the release. */
void smoothLevels (const float* squaredMagnitudes, float* smoothedDb, int count, int fftLength,
                   SmoothingCoefficients coefficients) noexcept;

/** One frame of the history line: restart copies the smoothed levels (the frame it is
    switched on, and after a size change); otherwise every level falls by 0.12 dB but
    never below the smoothed level. */
void updateHistory (const float* smoothedDb, float* historyDb, int count, bool restart) noexcept;

/** The values that glide towards their parameters by a fixed share per frame: the tilt
    (dB per octave about 1 kHz), the bottom of the level axis (the top stays at +6 dB),
    and the displayed frequency range, which the focus band zooms (the spectrum never
    filters its samples by focus). */
struct SpectrumGlides
{
    static constexpr float focusLowHz[4]  { 20.0f, 20.0f, 150.0f, 1500.0f };
    static constexpr float focusHighHz[4] { 20000.0f, 250.0f, 2500.0f, 20000.0f };

    float tiltDbPerOct = 2.0f;
    float floorDb = -90.0f;
    float lowHz = 20.0f;
    float highHz = 20000.0f;

    /** One frame: tilt and floor move 25 % of the way ("specRange" is the axis height, so
        the floor aims at 6 - range), the frequency edges 22 % of their log distance towards
        the focus band (index clamped to 0..3). */
    void step (float tilt, float range, int focus) noexcept;
};

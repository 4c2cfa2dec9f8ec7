#pragma once

/** The indices of the choices that code compares against, named once. Each parameter
    holds the index of its choice ("channelMode" 2 is Side); the lists themselves are
    in createParameterLayout. */

/** "channelMode": the signal shown and monitored. */
struct ChannelMode
{
    static constexpr int stereo = 0, mid = 1, side = 2, left = 3, right = 4;
};

/** "focus": the band the oscilloscope, goniometer and meters keep, and the spectrum's zoom. */
struct FocusBand
{
    static constexpr int full = 0, low = 1, mid = 2, high = 3;
};

/** "gonioMode": the goniometer's display. */
struct GonioMode
{
    static constexpr int lissajous = 0, polarSample = 1, polarLevel = 2;
};

/** The header's view selector, which sets "spectrogram" and "sgSplit" together. */
struct ViewMode
{
    static constexpr int spectrum = 0, split = 1, spectrogram = 2;
};

/** "sgScale": the spectrogram's frequency scale. */
struct SpectrogramScale
{
    static constexpr int log = 0, linear = 1, mel = 2;
};

/** What a spectrum component shows: the "spectrogram" parameter's choice, or always one role. */
struct SpectrumRole
{
    static constexpr int followParameter = 0, spectrum = 1, spectrogram = 2;
};

/** "specRefFactory": the spectrum's built-in reference shape, or none. */
struct ReferenceShape
{
    static constexpr int off = 0, pink = 1, natural = 2, master = 3;
};

#pragma once

/** The spectrogram's frequency axis: the position t of a frequency from 0 at the bottom
    (the display range's low edge) to 1 at the top (its high edge), on a logarithmic, linear
    or mel scale ("sgScale": 0 Log, 1 Linear, 2 Mel; any other index is Log). */

/** Mel of a frequency: 2595 log10 (1 + f / 700). */
float hzToMel (float hz) noexcept;

/** The frequency of a mel value: 700 (10^(mel / 2595) - 1). */
float melToHz (float mel) noexcept;

/** The frequency at position t (0 = lowHz, 1 = highHz) on a scale. */
float spectrogramFrequencyAt (float t, int scale, float lowHz, float highHz) noexcept;

/** The position of a frequency on a scale, clamped to 0..1 (0 for a collapsed range). */
float spectrogramPositionOf (float hz, int scale, float lowHz, float highHz) noexcept;

/** The position of pixel row y (0 at the top) of a picture h rows high:
    (h - 1 - y) / (h - 1), and 0 for a picture one row high. */
float spectrogramRowPosition (int y, int h) noexcept;

#pragma once

#include <cstdint>

/** The index of the six embedded typefaces: two display faces, three interface
    faces and one monospaced face. A text style holds one of these values. */
struct FontFace
{
    static constexpr int32_t displayBold   = 0;   // Space Grotesk Bold
    static constexpr int32_t displayMedium = 1;   // Space Grotesk Medium
    static constexpr int32_t uiRegular     = 2;   // IBM Plex Sans Regular
    static constexpr int32_t uiMedium      = 3;   // IBM Plex Sans Medium
    static constexpr int32_t uiSemiBold    = 4;   // IBM Plex Sans SemiBold
    static constexpr int32_t mono          = 5;   // JetBrains Mono SemiBold

    static constexpr int32_t count = 6;

    static constexpr bool isValid (int32_t face) noexcept  { return face >= 0 && face < count; }
};

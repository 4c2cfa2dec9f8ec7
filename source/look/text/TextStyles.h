/*
 * Holds the shared text styles as inline constants, one object each for the whole program however
 * many files include the header. Each row is an aggregate initialiser, so its values must stay in
 * the member order of TextStyle; the column caption above the rows follows that order.
 */
#pragma once

#include "look/Palette.h"
#include "look/text/TextStyle.h"

/** The named text styles of the interface; the only styles besides the few that
    single painters build for one caption or label. */
struct TextStyles
{
    //                                       face                     height lineH tracking colour              caps
    static inline const TextStyle brand             { FontFace::displayBold, 22.0f, 26.0f, -0.01f, Palette::textHi,  false };
    // Tracking scales with the plain height, not the point height. For a typeface whose plain
    // height is 1.3 per point, 10.5 points give 13.65, and 0.12 of that adds about 1.64 px after
    // each character.
    static inline const TextStyle panelTitle        { FontFace::uiSemiBold,  10.5f, 14.0f,  0.12f, Palette::textDim, true  };
    static inline const TextStyle buttonCaps        { FontFace::uiSemiBold,  10.5f, 14.0f,  0.10f, Palette::text,    true  };
    // SegmentControl picks between this style and the next through largeText; they differ only in
    // size.
    static inline const TextStyle segmentLabel      { FontFace::uiSemiBold,  10.5f, 14.0f,  0.08f, Palette::textDim, true  };
    static inline const TextStyle segmentLabelLarge { FontFace::uiSemiBold,  11.0f, 14.0f,  0.08f, Palette::textDim, true  };
    static inline const TextStyle axisLabel         { FontFace::uiMedium,    10.0f, 12.0f,  0.04f, Palette::textDim, false };
    static inline const TextStyle buttonText        { FontFace::uiMedium,    12.0f, 14.0f,  0.0f,  Palette::text,    false };
    // Shares every font setting with buttonText and differs only in colour.
    static inline const TextStyle fieldText         { FontFace::uiMedium,    12.0f, 14.0f,  0.0f,  Palette::textHi,  false };
    static inline const TextStyle readout           { FontFace::mono,        12.0f, 14.0f,  0.0f,  Palette::textHi,  false };
    static inline const TextStyle menuText          { FontFace::uiRegular,   11.5f, 14.0f,  0.0f,  Palette::text,    false };
    static inline const TextStyle smallText         { FontFace::uiRegular,   11.0f, 14.0f,  0.0f,  Palette::textDim, false };
    static inline const TextStyle scaleLabel        { FontFace::mono,        10.5f, 12.0f,  0.0f,  Palette::textDim, false };
    static inline const TextStyle readoutLarge      { FontFace::mono,        15.0f, 18.0f,  0.0f,  Palette::textHi,  false };
};

#pragma once

#include "look/text/FontFace.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The six typefaces compiled into the product, one per FontFace, made once per
    process from the embedded font files. They are created in the order
    uiRegular, uiMedium, uiSemiBold, mono, displayBold, displayMedium and released
    in the reverse order. */
class EmbeddedTypefaces
{
public:
    EmbeddedTypefaces();
    ~EmbeddedTypefaces();

    /** The typeface of a face; an unknown face gives uiRegular's. */
    juce::Typeface::Ptr get (int32_t face) const;

private:
    // Indexed by storage position, not by FontFace value.
    std::array<juce::Typeface::Ptr, FontFace::count> typefaces;

    static int storageIndexOf (int32_t face) noexcept;

    JUCE_DECLARE_NON_COPYABLE (EmbeddedTypefaces)
};

/** The process-wide typeface set, built on the first call (thread-safe one-time
    initialisation) and kept until the process ends. */
const EmbeddedTypefaces& getEmbeddedTypefaces();

/*
 * Builds one typeface per embedded font file and hands them out by face value. A static table
 * pairs each face value with its font bytes; the constructor fills the typefaces array in table
 * order, and get turns a face into a table position before it reads the array. Face values and
 * table positions differ, so the array must not be indexed by a face value directly.
 */
#include "look/text/EmbeddedTypefaces.h"

#include "KaveloFontData.h"
#include "look/text/FontShim.h"

namespace
{
    struct FontFile
    {
        int32_t face;
        const char* data;
        int size;
    };

    // Storage (and creation) order; released in reverse.
    const std::array<FontFile, FontFace::count>& fontFiles()
    {
        // Row order fixes both the creation order and each typeface's position in the array. For
        // example, mono has the face value 5 but sits at position 3.
        static const std::array<FontFile, FontFace::count> files {{
            { FontFace::uiRegular,     KaveloFontData::IBMPlexSansRegular_ttf,   KaveloFontData::IBMPlexSansRegular_ttfSize },
            { FontFace::uiMedium,      KaveloFontData::IBMPlexSansMedium_ttf,    KaveloFontData::IBMPlexSansMedium_ttfSize },
            { FontFace::uiSemiBold,    KaveloFontData::IBMPlexSansSemiBold_ttf,  KaveloFontData::IBMPlexSansSemiBold_ttfSize },
            { FontFace::mono,          KaveloFontData::JetBrainsMonoSemiBold_ttf, KaveloFontData::JetBrainsMonoSemiBold_ttfSize },
            { FontFace::displayBold,   KaveloFontData::SpaceGroteskBold_ttf,     KaveloFontData::SpaceGroteskBold_ttfSize },
            { FontFace::displayMedium, KaveloFontData::SpaceGroteskMedium_ttf,   KaveloFontData::SpaceGroteskMedium_ttfSize },
        }};
        return files;
    }
}

EmbeddedTypefaces::EmbeddedTypefaces()
{
    const auto& files = fontFiles();

    for (size_t i = 0; i < files.size(); ++i)
        typefaces[i] = FontShim::createTypeface (files[i].data, (size_t) files[i].size);
}

EmbeddedTypefaces::~EmbeddedTypefaces()
{
    // The unsigned index is compared before it is decremented, so six entries are released as 5
    // down to 0 and the loop ends without wrapping below zero.
    for (auto i = typefaces.size(); i-- > 0;)
        typefaces[i] = nullptr;
}

int EmbeddedTypefaces::storageIndexOf (int32_t face) noexcept
{
    const auto& files = fontFiles();

    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].face == face)
            return (int) i;

    return 0;   // uiRegular
}

juce::Typeface::Ptr EmbeddedTypefaces::get (int32_t face) const
{
    return typefaces[(size_t) storageIndexOf (FontFace::isValid (face) ? face : FontFace::uiRegular)];
}

const EmbeddedTypefaces& getEmbeddedTypefaces()
{
    static const EmbeddedTypefaces set;
    return set;
}

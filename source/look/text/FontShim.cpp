/*
 * Converts between a font's point height and the framework's plain height with a factor read from
 * the font file. createTypeface parses the file's tables and stores the factor in a process-wide,
 * mutex-guarded registry keyed by typeface pointer. fontFor multiplies by that factor and
 * pointHeightOf divides by it, so the two are inverses for the same typeface.
 */
#include "look/text/FontShim.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
    // Typefaces made through the shim and their plain height per point. They are
    // few (the embedded set) and live until the process ends.
    struct MetricsRegistry
    {
        std::mutex lock;
        // The raw pointer is an identity key: it is compared, not dereferenced, and it does not
        // keep the typeface alive.
        std::vector<std::pair<const juce::Typeface*, float>> entries;
    };

    MetricsRegistry& registry()
    {
        static MetricsRegistry r;
        return r;
    }

    // Multi-byte values in an sfnt file are big-endian, so the bytes 0x03 0xE8 read as 1000. These
    // readers check no bounds; callers establish the range first.
    uint16_t readU16 (const uint8_t* p) noexcept  { return (uint16_t) ((p[0] << 8) | p[1]); }
    int16_t  readS16 (const uint8_t* p) noexcept  { return (int16_t) readU16 (p); }
    uint32_t readU32 (const uint8_t* p) noexcept  { return ((uint32_t) readU16 (p) << 16) | readU16 (p + 2); }

    // Finds a table of an sfnt file; returns its start, or nullptr when it is
    // absent or shorter than minLength.
    const uint8_t* findTable (const uint8_t* data, size_t size, const char* tag, size_t minLength) noexcept
    {
        if (size < 12)
            return nullptr;

        // The 12-byte header holds the table count at byte 4. Records of 16 bytes follow, each
        // with a tag, a checksum, an offset and a length.
        const auto numTables = readU16 (data + 4);

        for (size_t i = 0; i < numTables; ++i)
        {
            const auto* record = data + 12 + 16 * i;

            if ((size_t) (record + 16 - data) > size)
                return nullptr;

            if (std::memcmp (record, tag, 4) == 0)
            {
                const auto offset = (size_t) readU32 (record + 8);
                const auto length = (size_t) readU32 (record + 12);

                // The offset is tested before the unsigned subtraction, which would otherwise wrap
                // to a huge size. Success guarantees minLength readable bytes, not the length the
                // record claims.
                if (length < minLength || offset > size || size - offset < minLength)
                    return nullptr;

                return data + offset;
            }
        }

        return nullptr;
    }
}

float FontShim::plainHeightPerPoint (const void* fontData, size_t numBytes) noexcept
{
    const auto* data = static_cast<const uint8_t*> (fontData);

    if (data == nullptr)
        return 0.0f;

    const auto* head = findTable (data, numBytes, "head", 54);
    const auto* hhea = findTable (data, numBytes, "hhea", 36);

    if (head == nullptr || hhea == nullptr)
        return 0.0f;

    const auto unitsPerEm = (int) readU16 (head + 18);
    int ascender  = readS16 (hhea + 4);
    int descender = readS16 (hhea + 6);

    // The rasteriser falls back on the OS/2 metrics when the horizontal header has none.
    if (ascender == 0 && descender == 0)
    {
        // The minimum of 78 bytes covers the furthest read here, two bytes at offset 76.
        if (const auto* os2 = findTable (data, numBytes, "OS/2", 78))
        {
            ascender  = readS16 (os2 + 68);
            descender = readS16 (os2 + 70);

            if (ascender == 0 && descender == 0)
            {
                ascender  = readU16 (os2 + 74);
                // This field stores the descent as a positive distance below the baseline, so it
                // is negated to match the signed descenders read above.
                descender = -(int) readU16 (os2 + 76);
            }
        }
    }

    const auto span = ascender - descender;

    if (unitsPerEm <= 0 || span <= 0)
        return 0.0f;

    // With 1000 units per em, an ascender of 1025 and a descender of -275, the span is 1300 and
    // the result 1.3.
    return (float) span / (float) unitsPerEm;
}

juce::Typeface::Ptr FontShim::createTypeface (const void* fontData, size_t numBytes)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (fontData, numBytes);

    if (typeface != nullptr)
    {
        // A factor of 0 is not recorded, so lookups for such a typeface fall through to the
        // framework's own mapping.
        if (const auto factor = plainHeightPerPoint (fontData, numBytes); factor > 0.0f)
        {
            auto& r = registry();
            const std::lock_guard<std::mutex> guard (r.lock);
            r.entries.emplace_back (typeface.get(), factor);
        }
    }

    return typeface;
}

float FontShim::plainHeightPerPointOf (const juce::Typeface* typeface)
{
    if (typeface == nullptr)
        return 1.0f;

    {
        // The inner block releases the lock before the framework is asked for its factor.
        auto& r = registry();
        const std::lock_guard<std::mutex> guard (r.lock);

        for (const auto& entry : r.entries)
            if (entry.first == typeface)
                return entry.second;
    }

    // A typeface the shim did not make: the framework's own point mapping.
    const auto toPoints = typeface->getHeightToPointsFactor();
    return toPoints > 0.0f ? 1.0f / toPoints : 1.0f;
}

juce::Font FontShim::fontFor (const juce::Typeface::Ptr& typeface, float pointHeight, float tracking)
{
    juce::Font font (typeface);
    // At a factor of 1.3, a point height of 12 becomes a plain height of 15.6; pointHeightOf
    // divides it back to 12.
    font.setHeight (pointHeight * plainHeightPerPointOf (typeface.get()));
    font.setExtraKerningFactor (tracking);
    return font;
}

float FontShim::pointHeightOf (const juce::Font& font)
{
    return font.getHeight() / plainHeightPerPointOf (font.getTypefacePtr().get());
}

juce::Font FontShim::defaultFont (float plainHeight, bool bold)
{
    return juce::Font (plainHeight, bold ? juce::Font::bold : juce::Font::plain);
}

float FontShim::textWidth (const juce::Font& font, const juce::String& text)
{
    if (text.isEmpty())
        return 0.0f;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // A count of -1 takes in all the glyphs, and the last argument includes whitespace in the box.
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

/*
 * Turns loosely typed state properties into checked numbers, switches, colours and texts. Numbers
 * go through readStateNumber, which sends texts to a strict parser and takes numeric values and
 * switches as they are once they prove finite; the switch and colour readers build on it. Unusable
 * input ends as an empty optional or the caller's default.
 */
#include "engine/state/StateValue.h"

#include <charconv>
#include <cmath>

namespace
{
    std::optional<double> parseNumberText (const juce::String& text)
    {
        // The pointers below look into this string, so it must live until parsing ends.
        const auto trimmed = text.trim();
        const char* begin = trimmed.toRawUTF8();
        const char* end = begin + trimmed.getNumBytesAsUTF8();

        // from_chars reads no leading '+'; a sign after it would be a second sign.
        if (begin != end && *begin == '+')
        {
            ++begin;
            if (begin == end || *begin == '-' || *begin == '+')
                return std::nullopt;
        }

        double d = 0.0;
        const auto result = std::from_chars (begin, end, d, std::chars_format::general);
        // The end check refuses trailing text such as "12 px"; the finite check refuses "nan" and
        // "inf", which from_chars accepts.
        if (result.ec != std::errc() || result.ptr != end || ! std::isfinite (d))
            return std::nullopt;

        return d;
    }
}

std::optional<double> readStateNumber (const juce::var& value)
{
    if (value.isString())
        return parseNumberText (value.toString());

    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        const auto d = (double) value;
        if (std::isfinite (d))
            return d;
    }

    return std::nullopt;
}

bool readStateFlag (const juce::var& value, bool defaultValue)
{
    if (value.isBool())
        return (bool) value;

    if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes"))
            return true;
        if (text.equalsIgnoreCase ("false") || text.equalsIgnoreCase ("no"))
            return false;
    }

    if (const auto number = readStateNumber (value))
        return *number != 0.0;

    return defaultValue;
}

std::optional<juce::uint32> readStateArgb (const juce::var& value)
{
    const auto number = readStateNumber (value);
    if (! number || *number != std::trunc (*number) || *number < -2147483648.0 || *number > 4294967295.0)
        return std::nullopt;

    // The step through a signed 64-bit integer is needed because converting a negative double
    // straight to unsigned is undefined; -1 becomes 0xFFFFFFFF.
    return (juce::uint32) (juce::int64) *number;
}

juce::String readStateText (const juce::var& value, const juce::String& defaultValue)
{
    if (value.isVoid() || value.isUndefined())
        return defaultValue;

    const auto text = value.toString();
    return text.trim().isEmpty() ? defaultValue : text;
}

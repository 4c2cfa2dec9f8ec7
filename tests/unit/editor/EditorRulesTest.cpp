/*
 * Checks the editor's small calculations against tables of inputs and expected results, with no
 * window or processor involved. The throttle's steps depend on their order, because each one uses
 * the time left by those before it; the other tables hold independent cases.
 */
#include <gtest/gtest.h>

#include "editor/EditorRules.h"
#include "editor/HeaderPainters.h"

TEST (EditorRules, InterfaceScaleFromTheEnvironmentText)
{
    // Empty text means no scale is given, while unreadable text gives 1. Numbers are held within 1
    // to 4, and "2x" counts by its leading number.
    struct Case { const char* text; std::optional<float> scale; };
    const Case cases[] {
        { "", std::nullopt }, { "abc", 1.0f }, { "0.5", 1.0f }, { "1.25", 1.25f }, { "8", 4.0f },
        { "nan", 1.0f }, { "inf", 4.0f }, { "2x", 2.0f }, { "-3", 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EditorRules::uiScaleFromText (c.text), c.scale) << '"' << c.text << '"';
}

TEST (EditorRules, RefreshRunsAtMostOncePer9point5Milliseconds)
{
    struct Step { double now; bool runs; };
    const Step steps[] { { 100, true }, { 108, false }, { 109.4, false }, { 109.5, true }, { 118.9, false },
                         { 119.0, true }, { 500, true } };
    // due updates this only when a refresh runs. After 100, the refusals at 108 and 109.4 leave it
    // alone, so 109.5 is 9.5 later and runs; 118.9 is only 9.4 after that.
    double last = 0;
    for (auto s : steps)
        EXPECT_EQ (RefreshThrottle::due (s.now, last), s.runs) << s.now;
    EXPECT_EQ (last, 500);
}

TEST (EditorRules, SplitterDragsAndTheirLimits)
{
    struct Case { float fraction; int pixels, span; float lo, hi, result; };
    const Case cases[] {
        { 0.56f, 50, 500, 0.25f, 0.8f, 0.66f },
        { 0.56f, 50, 0, 0.25f, 0.8f, 0.56f },     // no span yet: nothing changes
        { 0.56f, 500, 500, 0.25f, 0.8f, 0.8f },
        { 0.3f, -400, 500, 0.2f, 0.8f, 0.2f },
        { 0.5f, -10, 848, 0.2f, 0.8f, 0.5f - 10.0f / 848.0f },
    };
    // The drag adds pixels over span: 0.56 + 50 / 500 = 0.66, then the limits apply.
    for (auto c : cases)
        EXPECT_NEAR (EditorRules::draggedFraction (c.fraction, c.pixels, c.span, c.lo, c.hi), c.result, 1e-6);

    // The drag is subtracted, 264 + 20 = 284, and the result stays within 150 to 480. Not-a-number
    // falls to the low limit.
    EXPECT_EQ (EditorRules::draggedMeterWidth (264, -20), 284);   // dragging left widens the levels
    EXPECT_EQ (EditorRules::draggedMeterWidth (264, 1000), 150);
    EXPECT_EQ (EditorRules::draggedMeterWidth (470, -50), 480);
    EXPECT_EQ (EditorRules::limitLowFirst (std::nanf (""), 0.25f, 0.8f), 0.25f);
}

TEST (EditorRules, StatusTextForRates)
{
    struct Case { double rate; const char* number; };
    const Case cases[] { { 48000, "48" }, { 44100, "44.1" }, { 96000, "96" }, { 88200, "88.2" }, { 192000, "192" } };
    for (auto c : cases)
        EXPECT_EQ (statusTextForRate (c.rate), juce::String (c.number) + juce::String (juce::CharPointer_UTF8 (" kHz \xc2\xb7 BS.1770-4")));
}

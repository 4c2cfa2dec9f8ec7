/*
 * Computes the window's rectangles in one pass from a plain input struct, without touching
 * components. The bars are laid out first, then the panels, then each panel's title row and view,
 * because the later steps read the panel rectangles set before them. Title rows are filled by
 * repeated calls that shrink a shared row, and the view sits below the row in the same panel.
 * Splitters give up their 8 px as room runs out.
 */
#include "editor/layout/FullLayout.h"

#include <cmath>

namespace
{
    using R = FullLayout::R;

    R titleRow (const R& p) { return { p.getX() + 12, p.getY() + 2, p.getWidth() - 24, 24 }; }

    R contentArea (const R& p)
    {
        return { p.getX() + 12, p.getY() + 30, std::max (p.getWidth() - 24, 0.0f),
                 std::max (std::max (p.getHeight() - 30, 0.0f) - 12, 0.0f) };
    }
}

// Works through the row it is given: the left edge stays and the width shrinks, so the next call
// lands further left. A row 100 wide at x 0 with 40 wanted returns 60 and leaves 54.
float FullLayout::placeFromRight (R& row, float wanted, R& controlBounds)
{
    const float taken = std::min (row.getWidth(), wanted);
    const float slot = row.getX() + row.getWidth() - taken;
    const float rest = row.getWidth() - taken;
    row.setWidth (rest - std::min (rest, 6.0f));
    // When the slot is narrower than wanted, the control overhangs it equally on both sides: 40
    // wanted in 30 px starts 5 px left of the slot.
    controlBounds = { slot + (taken - wanted) / 2, row.getY() + (row.getHeight() - 22) / 2, wanted, 22 };
    return slot;
}

FullLayout FullLayout::compute (const Input& in)
{
    FullLayout L;
    const float W = in.width, H = in.height;

    // Header bar.
    L.headerBar = { 10, 10, W - 20, 44 };
    const float cy = 10 + 44 / 2;
    const float right = 22 + std::max (W - 44, 0.0f);
    const float top = cy - 14;
    L.gear = { right - 28, top, 28, 28 };
    L.help = { right - 60, top, 28, 28 };
    L.mini = { right - 92, top, 28, 28 };
    const float limit = L.mini.getX() - 14;
    const float left = 22 + 148 + 14;
    // These widths are the right ends of the last control in the group, 636 + 108 and 568 + 64.
    // They must follow the offsets below, or the group is no longer centred.
    const float groupWidth = in.hasSystemButton ? 744.0f : 632.0f;
    // At W 1200 without the system button, left is 184 and limit 1072, so the group starts at 312.
    // In a narrow window it stops at left instead of moving over the space before it.
    const float x0 = std::max ((left + limit - groupWidth) / 2, left);
    L.groupStart = x0;
    L.previous = { x0, top, 28, 28 };
    L.presetBox = { x0 + 32, top, 196, 28 };
    L.next = { x0 + 232, top, 28, 28 };
    L.save = { x0 + 264, top, 50, 28 };
    L.headerDividers[0] = x0 + 328;
    L.inputGain = { x0 + 343, top, 92, 28 };
    L.outputGain = { x0 + 439, top, 100, 28 };
    L.headerDividers[1] = x0 + 553;
    L.dim = { x0 + 568, top, 64, 28 };
    L.system = { x0 + 636, top, 108, 28 };

    // Foot bar.
    L.footBar = { 10, H - 50, W - 20, 40 };
    const float innerWidth = std::max (W - 38, 0.0f);
    const float cy2 = H - 30;
    float x = 19;
    // x runs along the bar from here on, so a wider label pushes everything after it to the right.
    float tw = std::ceil (in.channelLabelText) + 2;
    L.channelLabel = { x + 2, cy2 - 7, tw, 14 };
    x += tw + 12;
    L.channelSelector = { x, cy2 - 14, 230, 28 };
    x += 240;
    L.footDividers[0] = x;
    x += 11;
    tw = std::ceil (in.focusLabelText) + 2;
    L.focusLabel = { x + 2, cy2 - 7, tw, 14 };
    x += tw + 12;
    L.focusSelector = { x, cy2 - 14, 210, 28 };
    x += 220;
    L.footDividers[1] = x;
    x += 11;
    L.fftSize = { x, cy2 - 14, 96, 28 };
    x += 106;
    L.tilt = { x, cy2 - 14, 124, 28 };
    x += 134;
    L.range = { x, cy2 - 14, 104, 28 };
    x += 114;
    L.status = { x, cy2 - 7, 19 + innerWidth - x, 14 };

    // Panels.
    const float panelTop = 64;
    const float ph = (H - 50 - 8) - panelTop;
    // The clamp means meterW has an effect only from 264 to 444.
    const float mw = juce::jlimit (300.0f, 480.0f, (float) in.meterW + 36);
    L.meterPanel = { W - 10 - mw, panelTop, mw, ph };
    L.meterSplitter = { L.meterPanel.getX() - 8, panelTop, 8, ph };
    const float lw = L.meterPanel.getX() - 8 - 10;
    L.spectrumSplitSpan = juce::roundToInt (ph);
    // The fraction applies to the height without the splitter: ph 600 at 0.6 gives 355, then 8 for
    // the splitter and 237 below.
    const float sh = std::min (ph, std::roundf ((ph - 8) * in.fracSpec));
    L.spectrumPanel = { 10, panelTop, lw, sh };
    float y = panelTop + sh;
    float rest = ph - sh;
    const float g = std::min (rest, 8.0f);
    L.spectrumSplitter = { 10, y, lw, g };
    y += g;
    rest -= g;
    L.scopeSplitSpan = juce::roundToInt (lw);
    const float sw = std::min (lw, std::roundf ((lw - 8) * in.fracScope));
    L.scopePanel = { 10, y, sw, rest };
    const float g2 = std::min (lw - sw, 8.0f);
    L.scopeSplitter = { 10 + sw, y, g2, rest };
    L.gonioPanel = { 10 + sw + g2, y, lw - sw - g2, rest };

    // Spectrum title row and content.
    R row = titleRow (L.spectrumPanel);
    // The call order runs from right to left on screen, and the last call's return value is the
    // limit for the title text.
    placeFromRight (row, in.historyText + 32, L.history);
    placeFromRight (row, in.referenceCombo, L.reference);
    L.spectrumTitleLimit = placeFromRight (row, 262, L.viewSelector);

    const R content = contentArea (L.spectrumPanel);
    L.spectrogramSplitSpan = juce::roundToInt (content.getWidth());
    if (in.sideBySide)
    {
        const float cw = content.getWidth();
        const float w1 = std::min (cw, std::roundf ((cw - 8) * in.fracSg));
        const float gs = std::min (cw - w1, 8.0f);
        L.spectrumView = content.withWidth (w1);
        L.spectrogramSplitter = { content.getX() + w1, content.getY(), gs, content.getHeight() };
        L.spectrogramView = { content.getX() + w1 + gs, content.getY(), cw - w1 - gs, content.getHeight() };
        L.spectrogramPlaced = true;
    }
    else
    {
        L.spectrumView = content;
    }

    // Scope, goniometer and levels rows.
    row = titleRow (L.scopePanel);
    placeFromRight (row, in.freezeText + 32, L.freeze);
    placeFromRight (row, 96, L.time);
    L.scopeTitleLimit = placeFromRight (row, in.scopeColourCombo, L.scopeColour);
    L.scopeView = contentArea (L.scopePanel);

    row = titleRow (L.gonioPanel);
    L.gonioTitleLimit = placeFromRight (row, in.gonioModeCombo, L.gonioMode);
    L.gonioView = contentArea (L.gonioPanel);

    row = titleRow (L.meterPanel);
    L.meterTitleLimit = placeFromRight (row, in.meterScaleCombo, L.meterScale);
    L.meterView = contentArea (L.meterPanel);
    // The content area stops 12 px above the panel's bottom; this view stops 10 px above it.
    L.meterView.setHeight (L.meterView.getHeight() + 2);

    return L;
}

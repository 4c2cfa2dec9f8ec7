#pragma once

#include <juce_graphics/juce_graphics.h>

#include "engine/state/LayoutValues.h"

/** Where everything goes in the full-size window, computed from the window size, the
    layout values and the few text widths it needs. All arithmetic is in floats; the
    editor rounds rectangles to whole pixels (ties to even) when it places components. */
struct FullLayout
{
    using R = juce::Rectangle<float>;

    struct Input
    {
        float width = LayoutValues::defaultW, height = LayoutValues::defaultH;
        float fracSpec = LayoutValues::defaultFracSpec, fracScope = LayoutValues::defaultFracScope,
              fracSg = LayoutValues::defaultFracSg;
        int meterW = LayoutValues::defaultMeterW;
        bool hasSystemButton = false;
        bool sideBySide = false;

        // Measured widths: the two foot-bar labels in the panel-title font, the two pill
        // captions ("HISTORY", "FREEZE") in the caps button font, and the four title-row menus.
        float channelLabelText = 0, focusLabelText = 0;
        float historyText = 0, freezeText = 0;
        float referenceCombo = 0, scopeColourCombo = 0, gonioModeCombo = 0, meterScaleCombo = 0;
    };

    static FullLayout compute (const Input& in);

    /** Fills a title row from the right: takes up to wanted px off the row's right end
        (plus a gap of up to 6 px), places the control centred on that slot at its wanted
        width and 22 px high, and returns the slot's left x. */
    static float placeFromRight (R& row, float wanted, R& controlBounds);

    // Bars and their painted pieces.
    R headerBar, footBar;
    float headerDividers[2] {};
    float footDividers[2] {};
    R channelLabel, focusLabel, status;

    // Header-bar controls.
    R gear, help, mini;
    float groupStart = 0;
    R previous, presetBox, next, save, inputGain, outputGain, dim, system;

    // Foot-bar controls.
    R channelSelector, focusSelector, fftSize, tilt, range;

    // Panels, splitters and spans.
    R spectrumPanel, scopePanel, gonioPanel, meterPanel;
    R meterSplitter, spectrumSplitter, scopeSplitter, spectrogramSplitter;
    int spectrumSplitSpan = 1, scopeSplitSpan = 1, spectrogramSplitSpan = 1;

    // Title rows: controls and where each row's controls begin.
    R history, reference, viewSelector, freeze, time, scopeColour, gonioMode, meterScale;
    float spectrumTitleLimit = 0, scopeTitleLimit = 0, gonioTitleLimit = 0, meterTitleLimit = 0;

    // Views.
    R spectrumView, spectrogramView, scopeView, gonioView, meterView;
    bool spectrogramPlaced = false;   // only side by side
};

/*
 * Lays the editor out in one of two modes, switches the window between them and paints what lies
 * behind the views. resized() settles which components show and then hands over to layoutFull() or
 * layoutCompact(), which set the bounds and keep the areas that paint() and the mouse handlers
 * use. setCompactMode() flips the mode, lays out at once at the old size and posts
 * placeWindowForMode(), whose resizing leads back into resized(). The saved full-mode size in uiW
 * and uiH is shared by all three, so the order in which they read and write it matters.
 */
#include "editor/KaveloAudioProcessorEditor.h"

#include "editor/layout/CompactLayout.h"
#include "editor/layout/FullLayout.h"
#include "engine/ChoiceIndices.h"
#include "look/Palette.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"

#include <array>

namespace
{
    // Position and size are rounded separately: x 10.4 with width 20.4 becomes 10 and 20, so the
    // right edge lands on 30 although 30.8 would round to 31.
    void place (juce::Component& c, juce::Rectangle<float> r) { c.setBounds (r.toNearestInt()); }

    /** Where the editor's own painting lies: the bars with their dividers, the panel
        frames with their title rows (and where each row's controls begin), the foot
        labels and the status text. */
    struct EditorChrome
    {
        juce::Rectangle<float> headerBar, footBar;
        juce::Array<float> headerDividers, footDividers;
        std::array<juce::Rectangle<float>, 4> panels;
        std::array<float, 4> titleLimits;
        std::array<juce::Rectangle<float>, 3> labels;
    };

    /** The views and controls repaint only their own bounds when they move, so whatever
        the editor paints around them is repainted here, at its old place and at its new
        one, for every part that changed: a bar with its drop shadow (radius 30, 12 px
        down), a panel with its frame and title row, a label. */
    void repaintChangedChrome (juce::Component& editor, const EditorChrome& before, const EditorChrome& after)
    {
        // The margin is added before rounding outwards, so pixels only partly covered by a
        // fractional edge are repainted too.
        auto both = [&editor] (juce::Rectangle<float> a, juce::Rectangle<float> b, float margin)
        {
            editor.repaint (a.expanded (margin).getSmallestIntegerContainer());
            editor.repaint (b.expanded (margin).getSmallestIntegerContainer());
        };

        // The shadow reaches furthest below a bar, 30 + 12 = 42 px; the same margin is used on
        // every side, which repaints somewhat more than needed above it.
        constexpr float shadow = 30.0f + 12.0f, frame = 2.0f;
        if (before.headerBar != after.headerBar || before.headerDividers != after.headerDividers)
            both (before.headerBar, after.headerBar, shadow);
        if (before.footBar != after.footBar || before.footDividers != after.footDividers)
            both (before.footBar, after.footBar, shadow);
        // A title limit can move while its panel stays put, for instance when a combo gets wider,
        // so it is compared as well.
        for (size_t i = 0; i < before.panels.size(); ++i)
            if (before.panels[i] != after.panels[i] || before.titleLimits[i] != after.titleLimits[i])
                both (before.panels[i], after.panels[i], frame);
        for (size_t i = 0; i < before.labels.size(); ++i)
            if (before.labels[i] != after.labels[i])
                both (before.labels[i], after.labels[i], frame);
    }
}

void KaveloAudioProcessorEditor::resized()
{
    // Both values are remembered below as shown; refreshFrame() compares them with the parameters
    // and calls resized() again when either differs.
    const bool sg = processorRef.getParameterValue ("spectrogram") > 0.5f;
    const bool split = processorRef.getParameterValue ("sgSplit") > 0.5f;
    const bool sideBySide = ! compactMode && sg && split;
    shownSpectrogram = sg;
    shownSgSplit = split;

    // The casts give the list a single element type, which a braced list of different component
    // classes would not have.
    for (auto* c : { (juce::Component*) &presetBox, (juce::Component*) &inputGainField, (juce::Component*) &outputGainField,
                     (juce::Component*) &dimButton, (juce::Component*) &channelSelector, (juce::Component*) &helpButton,
                     (juce::Component*) &systemButton })
        c->setVisible (! compactMode);

    spectrumSplitter.setVisible (! compactMode);
    scopeSplitter.setVisible (! compactMode);
    meterSplitter.setVisible (! compactMode);
    spectrogramSplitter.setVisible (sideBySide);

    // With a spectrogram view of its own on show, the spectrum view is held to the spectrum.
    // Otherwise it follows the parameter: in full mode with the spectrogram on and the split off,
    // the spectrum view itself takes that role and this view stays hidden.
    spectrogramView.setVisible (compactMode || sideBySide);
    spectrumView.viewOverride = (compactMode || sideBySide) ? SpectrumRole::spectrum : SpectrumRole::followParameter;

    const juce::String miniText = compactMode ? "FULL" : "MINI";
    if (miniButton.getButtonText() != miniText)
        miniButton.setButtonText (miniText);

    // Hidden in both modes first; layoutFull() shows the same controls again, while
    // layoutCompact() shows nothing, so in compact mode they stay hidden.
    for (auto* c : getHeaderControls())
        c->setVisible (false);

    if (! compactMode)
    {
        // Only a full-mode size is saved; the compact strip's size must not replace it.
        processorRef.uiW.exchange (getWidth());
        processorRef.uiH.exchange (getHeight());
        layoutFull();
    }
    else
    {
        layoutCompact();
    }
}

// Gathers the window size, the splitter settings and the measured text widths, has FullLayout
// compute every rectangle from them, then stores the painted areas and places the components.
void KaveloAudioProcessorEditor::layoutFull()
{
    FullLayout::Input in;
    in.width = (float) getWidth();
    in.height = (float) getHeight();
    in.fracSpec = uiFracSpec;
    in.fracScope = uiFracScope;
    in.fracSg = uiFracSg;
    in.meterW = uiMeterW;
    // The system button counts only while it is a child of this editor; its bounds are set further
    // down under the same condition.
    in.hasSystemButton = systemButton.getParentComponent() == this;
    in.sideBySide = processorRef.getParameterValue ("spectrogram") > 0.5f && processorRef.getParameterValue ("sgSplit") > 0.5f;
    in.channelLabelText = FontShim::textWidth (makeFont (TextStyles::panelTitle), "CHANNEL");
    in.focusLabelText = FontShim::textWidth (makeFont (TextStyles::panelTitle), "FOCUS AREA");
    // Button captions are rounded up to whole pixels, so 41.2 counts as 42 and the text is not cut
    // short.
    in.historyText = std::ceil (FontShim::textWidth (makeFont (TextStyles::buttonCaps), "HISTORY"));
    in.freezeText = std::ceil (FontShim::textWidth (makeFont (TextStyles::buttonCaps), "FREEZE"));
    in.referenceCombo = measureComboWidth (referenceBox);
    in.scopeColourCombo = measureComboWidth (scopeColourBox);
    in.gonioModeCombo = measureComboWidth (gonioModeBox);
    in.meterScaleCombo = measureComboWidth (meterScaleBox);

    const auto L = FullLayout::compute (in);

    // Reads the members at the moment it is called, so one lambda gives the state before and after
    // the assignments below.
    auto chrome = [this]
    {
        return EditorChrome { headerBarArea, footBarArea, headerDividers, footDividers,
                              { spectrumPanelArea, scopePanelArea, gonioPanelArea, meterPanelArea },
                              { spectrumTitleLimit, scopeTitleLimit, gonioTitleLimit, meterTitleLimit },
                              { channelLabelArea, focusLabelArea, statusArea } };
    };
    // Has to be taken before the first area is assigned, or both states would be equal and nothing
    // around the moved parts would be repainted.
    const auto before = chrome();

    // Undoes the hiding in resized(), which runs just before this.
    for (auto* c : getHeaderControls())
        c->setVisible (true);
    for (auto* c : { (juce::Component*) &presetBox, (juce::Component*) &inputGainField, (juce::Component*) &outputGainField,
                     (juce::Component*) &dimButton, (juce::Component*) &channelSelector, (juce::Component*) &helpButton,
                     (juce::Component*) &miniButton })
        c->setVisible (true);

    headerBarArea = L.headerBar;
    footBarArea = L.footBar;
    headerDividers = { L.headerDividers[0], L.headerDividers[1] };
    footDividers = { L.footDividers[0], L.footDividers[1] };
    channelLabelArea = L.channelLabel;
    focusLabelArea = L.focusLabel;
    statusArea = L.status;
    spectrumPanelArea = L.spectrumPanel;
    scopePanelArea = L.scopePanel;
    gonioPanelArea = L.gonioPanel;
    meterPanelArea = L.meterPanel;
    spectrumTitleLimit = L.spectrumTitleLimit;
    scopeTitleLimit = L.scopeTitleLimit;
    gonioTitleLimit = L.gonioTitleLimit;
    meterTitleLimit = L.meterTitleLimit;
    spectrumSplitSpan = L.spectrumSplitSpan;
    scopeSplitSpan = L.scopeSplitSpan;
    spectrogramSplitSpan = L.spectrogramSplitSpan;
    repaintChangedChrome (*this, before, chrome());

    place (gearButton, L.gear);
    place (helpButton, L.help);
    place (miniButton, L.mini);
    place (previousButton, L.previous);
    place (presetBox, L.presetBox);
    place (nextButton, L.next);
    place (saveButton, L.save);
    place (inputGainField, L.inputGain);
    place (outputGainField, L.outputGain);
    place (dimButton, L.dim);
    if (in.hasSystemButton)
        place (systemButton, L.system);

    place (channelSelector, L.channelSelector);
    place (focusSelector, L.focusSelector);
    place (fftSizeBox, L.fftSize);
    place (tiltField, L.tilt);
    place (rangeField, L.range);

    place (meterSplitter, L.meterSplitter);
    place (spectrumSplitter, L.spectrumSplitter);
    place (scopeSplitter, L.scopeSplitter);

    place (historyButton, L.history);
    place (referenceBox, L.reference);
    place (viewSelector, L.viewSelector);
    place (freezeButton, L.freeze);
    place (timeField, L.time);
    place (scopeColourBox, L.scopeColour);
    place (gonioModeBox, L.gonioMode);
    place (meterScaleBox, L.meterScale);

    place (spectrumView, L.spectrumView);
    // When the spectrogram is not placed, its view and splitter keep their old bounds; whether
    // they show was settled in resized().
    if (L.spectrogramPlaced)
    {
        place (spectrogramSplitter, L.spectrogramSplitter);
        place (spectrogramView, L.spectrogramView);
    }
    place (scopeView, L.scopeView);
    place (gonioView, L.gonioView);
    place (meterView, L.meterView);
}

// These rectangles are whole pixels already, so they go straight to setBounds(). The bar and panel
// areas keep their last full-mode values, which paintChrome() does not use while compact.
void KaveloAudioProcessorEditor::layoutCompact()
{
    const auto L = CompactLayout::compute (getWidth(), getHeight());
    gripArea = L.grip;
    gearButton.setBounds (L.gear);
    miniButton.setBounds (L.mini);
    meterView.setBounds (L.meter);
    gonioView.setBounds (L.gonio);
    spectrumView.setBounds (L.spectrum);
    spectrogramView.setBounds (L.spectrogram);
    scopeView.setBounds (L.scope);
}

void KaveloAudioProcessorEditor::setCompactMode (bool on)
{
    if (on == compactMode)
        return;

    // The last full-mode size, as it was before this switch: leaving compact mode lays the
    // window out once while it is still strip-sized, which must not become the saved size.
    const int savedW = processorRef.uiW.load(), savedH = processorRef.uiH.load();

    // Set before resized() below, which picks the layout by this flag.
    compactMode = on;
    processorRef.uiCompact.exchange (on ? 1 : 0);
    spectrumView.compact = on;
    spectrogramView.compact = on;
    miniButton.setTooltip (on ? "Back to the full-size window."
                              : "Compact mode - all meters in a thin full-width strip pinned to the top of the screen "
                                "(settings live behind the gear while compact).");

    // The window is resized from a later message, by which time the editor may be gone; the
    // pointer is then null and nothing happens.
    juce::Component::SafePointer<KaveloAudioProcessorEditor> safe (this);
    juce::MessageManager::callAsync ([safe]
    {
        if (auto* editor = safe.getComponent())
            editor->placeWindowForMode();
    });

    resized();
    // Leaving a 1920 x 160 strip with 1200 x 700 saved, resized() has just stored 1920 x 160; this
    // puts 1200 x 700 back for the posted placeWindowForMode() to read.
    processorRef.uiW.exchange (savedW);
    processorRef.uiH.exchange (savedH);
    // The two modes paint different backgrounds, and repaintChangedChrome() covers only the
    // changes within full mode, so the whole editor is repainted.
    repaint();
}

void KaveloAudioProcessorEditor::placeWindowForMode()
{
    // Null when the top-level component is some other kind of window, such as one belonging to a
    // plug-in host; then only the editor's own size can be set.
    auto* window = dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent());
    const auto work = workAreaFor (localAreaToGlobal (getLocalBounds()));

    if (! compactMode)
    {
        // Taken before anything resizes: the steps below lay the window out while it is
        // still strip-sized, and that size must not replace the saved one.
        using L = LayoutValues;
        const int w = EditorRules::limitLowFirst (processorRef.uiW.load(), L::minW, L::maxW);
        const int h = EditorRules::limitLowFirst (processorRef.uiH.load(), L::minH, L::maxH);
        if (window != nullptr)
            window->setResizable (true, false);
        setResizable (true, true);
        // The compact limits stop at a height of 400, so the full-mode limits replace them before
        // the full size is asked for.
        setResizeLimits (L::minW, L::minH, L::maxW, L::maxH);
        setSize (w, h);
        return;
    }

    setResizable (false, false);
    // The strip's height of 160 lies within these limits, and so does its width on a work area up
    // to 8192 wide.
    setResizeLimits (400, 120, 8192, 400);

    if (window != nullptr)
    {
        // The window's frame (its border, and whatever else the wrapper puts beside the
        // editor) counts: the window as a whole spans the work area.
        window->setResizable (false, false);
        // A window 1010 wide around an editor 1000 wide has a frame of 10, so on a work area of
        // 1920 the editor gets 1910.
        const int frameWidth = std::max (0, window->getWidth() - getWidth());
        setSize (std::max (1, work.getWidth() - frameWidth), 160);
        window->setTopLeftPosition (work.getX(), work.getY());
    }
    else
    {
        // Keeps the present width, raised to minW if smaller, but the work area has the last word:
        // where it is narrower than minW, its width is used. The position is left alone.
        setSize (std::min (std::max (LayoutValues::minW, getWidth()), work.getWidth()), 160);
    }
}

void KaveloAudioProcessorEditor::paint (juce::Graphics& g)
{
    // A window shown again is painted first: the next pass asks whether it is still minimised.
    if (windowMinimised)
        passesUntilMinimisedCheck = 0;

    // Drawn 1:1, the views cover the middle of their panels with opaque pixels on every
    // paint: the window's picture is not copied there first.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
    {
        // The opaque area is relative to the view, so it is shifted by the view's position into
        // the editor's coordinates. A hidden view paints nothing, so its area must still get the
        // window's picture.
        const auto exclude = [&g] (const juce::Component& view, juce::Rectangle<int> opaque)
        {
            if (view.isVisible() && ! opaque.isEmpty())
                g.excludeClipRegion (opaque + view.getPosition());
        };
        exclude (spectrumView, spectrumView.getOpaqueArea());
        exclude (spectrogramView, spectrogramView.getOpaqueArea());
        exclude (scopeView, scopeView.getOpaqueArea());
        exclude (gonioView, gonioView.getOpaqueArea());
    }

    // Comes after the exclusions, since a clip region affects only what is drawn later.
    paintHeader (g);

    if (compactMode)
    {
        g.setColour (Palette::textDim.withAlpha (0.7f));
        // Five dots of 3 px, 8 px apart, centred on the grip: with cy at 80 their centres lie at
        // 64, 72, 80, 88 and 96.
        const int cx = gripArea.getX() + gripArea.getWidth() / 2;
        const int cy = gripArea.getY() + gripArea.getHeight() / 2;
        for (int i = -2; i <= 2; ++i)
            g.fillEllipse ((float) cx - 1.5f, (float) (cy + 8 * i) - 1.5f, 3.0f, 3.0f);
    }
}

void KaveloAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // Cleared before the checks, so a press that starts no drag cannot carry on an earlier one.
    draggingWindow = false;
    if (! compactMode || processorRef.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    auto* top = getTopLevelComponent();
    if (getParentComponent() != nullptr && top != this)
    {
        draggingWindow = true;
        // Both are screen positions: the window moves under the mouse, so positions relative to
        // the editor would shift during the drag.
        dragStartWindowY = top->getY();
        dragStartMouseY = e.getScreenY();
    }
}

void KaveloAudioProcessorEditor::mouseDrag (const juce::MouseEvent& e)
{
    // The mode or the parent can change while the button is held, so both are checked again on
    // every move.
    if (! draggingWindow || ! compactMode || getParentComponent() == nullptr)
        return;

    auto* top = getTopLevelComponent();
    if (top == this)
        return;

    const auto work = workAreaFor (top->getScreenBounds());
    if (work.isEmpty())
        return;

    const int lo = work.getY();
    // For a window taller than the work area the upper limit would fall below the lower one, which
    // jlimit does not allow; the window then stays at the top.
    const int hi = std::max (lo, lo + work.getHeight() - top->getHeight());
    // With a work area from 0 to 1040 and a strip window 160 high, hi is 880: grabbed at mouse 10
    // with its top at 0, it goes to 290 when the mouse reaches 300.
    const int y = juce::jlimit (lo, hi, dragStartWindowY + (e.getScreenY() - dragStartMouseY));
    top->setBounds (top->getX(), y, top->getWidth(), top->getHeight());
}

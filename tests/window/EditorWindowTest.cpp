/*
 * Opens the whole editor on a real processor and checks what it does as a window: size limits,
 * look-and-feel, header controls, refresh passes, layout, compact mode, colour picker and closing
 * order. Values travel both ways: the tests call the editor's handlers and read the processor's
 * parameters and stored layout, or change the processor and call refreshFrame() to see the editor
 * follow. A fake clock decides whether a refresh pass runs, while placements, change messages and
 * clicks need the message loop. The editor is closed before its processor, since it refers to it.
 */
#include <gtest/gtest.h>

#include "editor/HelpPanel.h"
#include "editor/KaveloAudioProcessorEditor.h"
#include "look/Palette.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedWrapperType.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFocus.h"

namespace
{
    // Starts with neither processor nor editor, so that a test can store state or set the wrapper
    // type before open() builds them.
    struct EditorFixture : public testing::Test
    {
        void TearDown() override
        {
            editor.reset();
            processor.reset();
            runMessageLoopFor (20);   // posted call-out dismissals and placements run after both are gone
        }

        // Keeps a processor that is already there and replaces the editor. The new editor is built
        // before the old one is destroyed, so a test that swaps the processor has to reset the
        // editor itself first.
        KaveloAudioProcessorEditor& open()
        {
            if (processor == nullptr)
                processor = std::make_unique<KaveloAudioProcessor>();
            editor = std::make_unique<KaveloAudioProcessorEditor> (*processor);
            return *editor;
        }

        float normalised (const char* id) { return processor->parameters.getParameter (id)->getValue(); }

        std::unique_ptr<KaveloAudioProcessor> processor;
        std::unique_ptr<KaveloAudioProcessorEditor> editor;
    };

    // Replaces the editor's time source, so passes depend on the test's steps and not on the
    // machine's speed. The lambda keeps this object's address: it must stay in place while the
    // editor can still refresh.
    struct FakeClock
    {
        double now = 1000.0;
        void attach (KaveloAudioProcessorEditor& e) { e.refreshClock = [this] { return now; }; }
    };
}

TEST_F (EditorFixture, OpensAtTheSavedSizeWithinItsLimits)
{
    struct Case { int w, h, expectedW, expectedH; };
    // Width is held to 1200 to 3200 and height to 620 to 2000, each on its own: 5000 by 100 opens
    // as 3200 by 620, and 0 by 5000 as 1200 by 2000.
    const Case cases[] { { 1200, 660, 1200, 660 }, { 5000, 100, 3200, 620 }, { 1400, 900, 1400, 900 }, { 0, 5000, 1200, 2000 } };
    for (auto c : cases)
    {
        editor.reset();
        processor = std::make_unique<KaveloAudioProcessor>();
        processor->uiW = c.w;
        processor->uiH = c.h;
        auto& e = open();
        EXPECT_EQ (e.getWidth(), c.expectedW);
        EXPECT_EQ (e.getHeight(), c.expectedH);
        EXPECT_EQ (processor->uiW.load(), c.expectedW);   // the full-mode size is recorded
        ASSERT_NE (e.getConstrainer(), nullptr);
        EXPECT_EQ (e.getConstrainer()->getMinimumWidth(), 1200);
        EXPECT_EQ (e.getConstrainer()->getMinimumHeight(), 620);
        EXPECT_EQ (e.getConstrainer()->getMaximumWidth(), 3200);
        EXPECT_EQ (e.getConstrainer()->getMaximumHeight(), 2000);
    }
}

TEST_F (EditorFixture, InstallsItsLookAsTheDefaultAndRemovesItAgain)
{
    auto& e = open();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &e.lookAndFeel);
    EXPECT_EQ (&e.getLookAndFeel(), &e.lookAndFeel);
    editor.reset();
    // The look died with its editor, so the default is tested by type instead of against its old
    // address.
    EXPECT_EQ (dynamic_cast<KaveloLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // With two editors open, closing the older leaves the newer one's look as the default.
    auto first = std::make_unique<KaveloAudioProcessorEditor> (*processor);
    auto second = std::make_unique<KaveloAudioProcessorEditor> (*processor);
    // The first editor's look is no longer the default here, so its destructor must not clear the
    // default that the second has set.
    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second->lookAndFeel);
    second.reset();
}

TEST_F (EditorFixture, HeaderSetIsFifteenControlsShownOnlyByTheFullLayout)
{
    auto& e = open();
    const auto controls = e.getHeaderControls();
    ASSERT_EQ (controls.size(), 15);
    const juce::Component* order[] { &e.previousButton, &e.nextButton, &e.saveButton, &e.focusSelector, &e.viewSelector,
                                     &e.referenceBox, &e.scopeColourBox, &e.gonioModeBox, &e.meterScaleBox, &e.fftSizeBox,
                                     &e.historyButton, &e.freezeButton, &e.timeField, &e.tiltField, &e.rangeField };
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ (controls[i], order[i]) << i;
        EXPECT_EQ (controls[i]->getParentComponent(), &e);
        EXPECT_TRUE (controls[i]->isVisible()) << i;
    }
    EXPECT_EQ (e.fftSizeBox.getSelectedId(), 6);   // FFT 16384, choice index 5
    EXPECT_EQ (e.systemButton.getParentComponent(), nullptr);   // the plug-in has no SYSTEM button

    e.setCompactMode (true);
    for (auto* c : controls)
        EXPECT_FALSE (c->isVisible());
    EXPECT_TRUE (e.gearButton.isVisible());
    EXPECT_TRUE (e.miniButton.isVisible());
    EXPECT_EQ (e.miniButton.getButtonText(), "FULL");
}

TEST_F (EditorFixture, SelectorsWriteTheirParameters)
{
    auto& e = open();
    struct Case { int index; float normalised; };
    // A choice index becomes index / (choices - 1): with 4 as the last channel mode, 2 gives 2 / 4
    // = 0.5.
    for (auto c : { Case { 4, 1.0f }, Case { 2, 0.5f }, Case { 0, 0.0f } })
    {
        e.channelSelected (c.index);
        EXPECT_FLOAT_EQ (normalised ("channelMode"), c.normalised);
    }

    e.focusSelected (2);
    EXPECT_NEAR (normalised ("focus"), 2.0f / 3.0f, 1e-6);

    struct View { int index; float sg, split; };
    for (auto v : { View { 1, 1, 1 }, View { 2, 1, 0 }, View { 0, 0, 0 } })
    {
        e.viewSelected (v.index);
        EXPECT_EQ (normalised ("spectrogram"), v.sg) << v.index;
        EXPECT_EQ (normalised ("sgSplit"), v.split) << v.index;
    }
}

TEST_F (EditorFixture, RefreshPassesFollowTheThrottleAndTheMonitoringState)
{
    auto& e = open();
    FakeClock clock;
    clock.attach (e);

    struct Step { double dt; bool runs; };
    int passes = e.refreshPassCount;
    // A pass runs once 9.5 has gone by since the last one that ran; skipped calls do not restart
    // the count. 8 is too short, 8 + 1.5 is enough, 9.49 is too short again and the last 0.01
    // completes it.
    for (auto s : { Step { 0, true }, Step { 8, false }, Step { 1.5, true }, Step { 9.49, false }, Step { 0.01, true } })
    {
        clock.now += s.dt;
        e.refreshFrame();
        passes += s.runs ? 1 : 0;
        EXPECT_EQ (e.refreshPassCount, passes) << clock.now;
    }

    // The plug-in: monitoring controls enabled with their normal tooltips.
    EXPECT_TRUE (e.outputGainField.isEnabled());
    EXPECT_TRUE (e.dimButton.isEnabled());
    EXPECT_TRUE (e.dimButton.getTooltip().startsWith ("Dim the output"));

    processor->setSystemAudioMode (true);
    // 10 is more than the throttle's 9.5, so this call does run a pass, and the pass is what
    // carries the new mode to the controls.
    clock.now += 10;
    e.refreshFrame();
    EXPECT_FALSE (e.outputGainField.isEnabled());
    EXPECT_FALSE (e.dimButton.isEnabled());
    EXPECT_TRUE (e.outputGainField.getTooltip().startsWith ("Unavailable in system-audio mode"));
    EXPECT_TRUE (e.dimButton.getTooltip().startsWith ("Unavailable in system-audio mode"));

    processor->setSystemAudioMode (false);
    clock.now += 10;
    e.refreshFrame();
    EXPECT_TRUE (e.outputGainField.isEnabled());
    EXPECT_TRUE (e.outputGainField.getTooltip().startsWith ("Output gain"));
}

TEST_F (EditorFixture, RefreshLaysOutAgainWhenTheViewSwitchesChange)
{
    auto& e = open();
    FakeClock clock;
    clock.attach (e);
    // A first pass settles the layout with the spectrogram off, so what follows is due to the
    // parameters.
    e.refreshFrame();
    EXPECT_FALSE (e.spectrogramView.isVisible());

    processor->parameters.getParameter ("spectrogram")->setValueNotifyingHost (1.0f);
    processor->parameters.getParameter ("sgSplit")->setValueNotifyingHost (1.0f);
    clock.now += 10;
    e.refreshFrame();
    EXPECT_TRUE (e.spectrogramView.isVisible());
    EXPECT_TRUE (e.spectrogramSplitter.isVisible());
    EXPECT_EQ (e.spectrumView.viewOverride, 1);
    EXPECT_EQ (e.spectrumView.getBounds(), juce::Rectangle<int> (22, 94, 420, 255));
    EXPECT_EQ (e.viewSelector.selectedIndex, 1);
}

TEST_F (EditorFixture, SplitterDragsStoreTheirFractions)
{
    auto& e = open();
    e.meterSplitDragged (-20);
    EXPECT_EQ (e.uiMeterW, 284);
    EXPECT_EQ (processor->uiMeterW.load(), 284);

    // The integer division gives 53, so the fraction grows by 53 / 538, about 0.0985, from 0.56 to
    // about 0.6585.
    e.spectrumSplitDragged (538 / 10);   // a tenth of the panel area's height
    EXPECT_NEAR (e.uiFracSpec, 0.56f + 53.0f / 538.0f, 1e-6);
    EXPECT_NEAR (processor->uiFracSpec.load(), e.uiFracSpec, 1e-7);

    e.scopeSplitDragged (-5000);
    EXPECT_FLOAT_EQ (processor->uiFracScope.load(), 0.2f);
}

TEST_F (EditorFixture, CompactRoundTripKeepsTheSavedFullSize)
{
    processor = std::make_unique<KaveloAudioProcessor>();
    processor->uiW = 1400;
    processor->uiH = 900;
    auto& e = open();
    // A fixed work area makes the placement independent of the display the test runs on.
    e.workAreaFor = [] (juce::Rectangle<int>) { return juce::Rectangle<int> (0, 40, 2560, 1400); };

    e.setCompactMode (true);
    runMessageLoopUntil ([&] { return e.getHeight() == 160; });   // the posted placement
    EXPECT_EQ (e.getHeight(), 160);
    EXPECT_EQ (e.getWidth(), 1400);   // a plug-in strip keeps its width, within the work area
    EXPECT_EQ (processor->uiCompact.load(), 1);
    EXPECT_EQ (processor->uiW.load(), 1400);

    // Both sizes must still be the full ones at once, before the posted placement has resized the
    // window: the strip's 160 must not have been stored as the full height.
    e.setCompactMode (false);
    EXPECT_EQ (processor->uiW.load(), 1400);
    EXPECT_EQ (processor->uiH.load(), 900);
    runMessageLoopUntil ([&] { return e.getHeight() == 900; });
    EXPECT_EQ (e.getWidth(), 1400);
    EXPECT_EQ (e.getHeight(), 900);
    EXPECT_EQ (processor->uiCompact.load(), 0);
}

TEST_F (EditorFixture, FlatColourComesFromTheStateAndThePickerWritesItOpaque)
{
    // A restored state holds its properties as text; one that is no colour gives the
    // initial flat colour, never transparent black.
    struct Case { juce::var stored; juce::uint32 shown; };
    // A number is taken as it is, its alpha included. Text may hold the same 32 bits signed or
    // unsigned: -15584170 + 4294967296 = 4279383126, which is 0xFF123456. Text that is no number,
    // or one beyond the range, falls back to the initial colour.
    const Case cases[] { { (int) 0x80123456u, 0x80123456u }, { "-15584170", 0xFF123456u }, { "4279383126", 0xFF123456u },
                         { "abc", Palette::initialFlat }, { "", Palette::initialFlat }, { "1e300", Palette::initialFlat } };
    for (const auto& c : cases)
    {
        editor.reset();
        processor = std::make_unique<KaveloAudioProcessor>();
        processor->parameters.state.setProperty ("flatColour", c.stored, nullptr);
        // The palette is shared by the whole program, so it is set to something else first; a
        // leftover from the last case could otherwise pass for a result.
        Palette::setFlat (juce::Colours::transparentBlack);
        open();
        EXPECT_EQ (Palette::flat().getARGB(), c.shown) << c.stored.toString();
    }

    processor->parameters.state.setProperty ("flatColour", (int) 0x80123456u, nullptr);
    auto& e = open();
    e.showColourPicker();
    ASSERT_NE (e.colourSelector.getComponent(), nullptr);
    e.colourSelector->setCurrentColour (juce::Colour (0x40ABCDEFu));
    // Change messages are delivered asynchronously.
    EXPECT_TRUE (runMessageLoopUntil ([] { return Palette::flat().getARGB() == 0xFFABCDEFu; }, 1000));
    EXPECT_EQ (Palette::flat().getARGB(), 0xFFABCDEFu);
    EXPECT_EQ ((int) processor->parameters.state.getProperty ("flatColour"), (int) 0xFFABCDEFu);
    // The state holds a signed int: with the top bit set by the opaque alpha, 0xFFABCDEF reads as
    // -5517841.
    EXPECT_LT ((int) processor->parameters.state.getProperty ("flatColour"), 0);

    editor.reset();
    EXPECT_EQ (Palette::flat().getARGB(), 0xFFABCDEFu);   // kept after the editor closes
    Palette::setFlat (juce::Colour (Palette::initialFlat));
}

TEST_F (EditorFixture, PresetBoxShowsTheStatesPresetName)
{
    struct Case { const char* stored; const char* shown; };
    const Case cases[] { { nullptr, "Default" }, { "Mastering", "Mastering" }, { "", "Default" }, { "   ", "Default" } };
    for (const auto& c : cases)
    {
        editor.reset();
        processor = std::make_unique<KaveloAudioProcessor>();
        if (c.stored != nullptr)
            processor->parameters.state.setProperty ("presetName", c.stored, nullptr);
        auto& e = open();
        EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), juce::String (c.shown)) << (c.stored ? c.stored : "absent");
    }
}

TEST_F (EditorFixture, EditorAndThenProcessorGoWhileTheColourPickerIsOpen)
{
    // Under AddressSanitizer this shows that nothing reads the editor or the processor
    // once they are gone, although the framework deletes the call-out later.
    auto& e = open();
    e.showColourPicker();
    // The pointer is copied out of the editor because the editor's own one goes with it; this copy
    // turns null when the call-out is deleted.
    juce::Component::SafePointer<juce::Component> callOut (e.colourCallOut.getComponent());
    ASSERT_NE (callOut.getComponent(), nullptr);
    editor.reset();
    processor.reset();

    // The call-out goes with them, not left on the screen over a selector nobody owns.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return callOut.getComponent() == nullptr; }, 1000));
    EXPECT_EQ (dynamic_cast<KaveloLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F (EditorFixture, EditorAndThenProcessorGoWhileTheHelpCallOutIsOpen)
{
    // The editor does not track the help call-out: the framework owns it and cancels it
    // when its parent, the editor, goes. Under AddressSanitizer this shows that nothing
    // reads the editor or the processor afterwards; the call-out and its panel are
    // deleted, not left behind.
    auto& e = open();
    ASSERT_TRUE (focusOnDesktop (e));   // in front, so the call-out does not close itself
    e.helpButton.triggerClick();
    runMessageLoopFor (50);

    juce::Component::SafePointer<juce::CallOutBox> callOut;
    // This call-out is a child of the editor, not a window of its own, which is why it is found
    // here and goes with the editor.
    for (auto* child : e.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            callOut = box;
    ASSERT_NE (callOut.getComponent(), nullptr);
    EXPECT_TRUE (callOut->isVisible());
    EXPECT_TRUE (callOut->isCurrentlyModal());
    EXPECT_FALSE (callOut->getBounds().contains (e.helpButton.getBounds().getCentre())) << callOut->getBounds().toString();

    juce::Component::SafePointer<HelpPanel> panel;
    for (auto* child : callOut->getChildren())
        if (auto* p = dynamic_cast<HelpPanel*> (child))
            panel = p;
    ASSERT_NE (panel.getComponent(), nullptr);
    EXPECT_EQ (panel->getWidth(), 540);

    editor.reset();
    processor.reset();
    runMessageLoopFor (50);
    EXPECT_EQ (callOut.getComponent(), nullptr);
    EXPECT_EQ (panel.getComponent(), nullptr);
}

TEST_F (EditorFixture, OpeningAndClosingManyTimes)
{
    processor = std::make_unique<KaveloAudioProcessor>();
    // The picker opens in rounds 0, 3, 6 and so on, the compact switch comes in 1, 5, 9, 13 and
    // 17, and round 9 has both. The processor stays, so editors after round 1 open compact.
    for (int i = 0; i < 20; ++i)
    {
        auto& e = open();
        if (i % 3 == 0)
            e.showColourPicker();
        if (i % 4 == 1)
            e.setCompactMode (true);
        editor.reset();
        runMessageLoopFor (2);
    }
    // Compact mode survives closing and reopening.
    processor->uiCompact = 1;
    auto& e = open();
    EXPECT_TRUE (e.compactMode);
}

TEST_F (EditorFixture, StandaloneShowsTheSystemButton)
{
    // Set before the processor is made, because a JUCE AudioProcessor takes its wrapper type at
    // construction.
    ScopedWrapperType standalone (juce::AudioProcessor::wrapperType_Standalone);
    processor = std::make_unique<KaveloAudioProcessor>();
    auto& e = open();
    EXPECT_EQ (e.systemButton.getParentComponent(), &e);
    EXPECT_TRUE (e.systemButton.getToggleState());
    EXPECT_EQ (e.systemButton.getBounds(), juce::Rectangle<int> (892, 18, 108, 28));
    e.toggleSystemAudio();
    EXPECT_FALSE (processor->systemAudioActive.load());
    EXPECT_FALSE (e.systemButton.getToggleState());
}

TEST_F (EditorFixture, PaintsTheWholeWindowHeadless)
{
    auto& e = open();
    const auto image = TestSupport::paintComponent (e, 1200, 660);
    TestSupport::saveImage (image, "editor_1200x660.png", true);
    // Header bar and panels are painted over the window background.
    EXPECT_NE (image.getPixelAt (600, 30), image.getPixelAt (600, 5));
    EXPECT_NE (image.getPixelAt (300, 70), image.getPixelAt (5, 300));
}

// The standalone strip: the window as a whole, its frame included, spans the work area
// and sits at its top-left corner; the editor inside it is the frame narrower.
TEST_F (EditorFixture, CompactWindowFitsTheWorkAreaWithItsFrame)
{
    ScopedWrapperType standalone (juce::AudioProcessor::wrapperType_Standalone);
    processor = std::make_unique<KaveloAudioProcessor>();
    auto& e = open();

    juce::DocumentWindow window ("Kavelo Suite", juce::Colours::black, juce::DocumentWindow::closeButton);
    // With JUCE's own title bar the frame belongs to the component, so getWidth() includes it; a
    // native frame would lie outside.
    window.setUsingNativeTitleBar (false);
    window.setResizable (true, false);
    window.setContentNonOwned (&e, true);
    window.setVisible (true);

    // The areas differ in origin as well as size, so a strip simply put at 0, 0 would fail in the
    // second and third.
    for (const auto work : { juce::Rectangle<int> (0, 0, 1920, 1080), juce::Rectangle<int> (0, 40, 1280, 1000),
                             juce::Rectangle<int> (100, 0, 1600, 900) })
    {
        e.workAreaFor = [work] (juce::Rectangle<int>) { return work; };
        e.setCompactMode (true);
        runMessageLoopFor (50);   // the posted placement
        EXPECT_EQ (window.getBounds().getX(), work.getX());
        EXPECT_EQ (window.getBounds().getY(), work.getY());
        EXPECT_EQ (window.getWidth(), work.getWidth()) << "the frame is part of the window";
        EXPECT_EQ (e.getWidth(), work.getWidth() - window.getContentComponentBorder().getLeftAndRight());
        EXPECT_EQ (e.getHeight(), 160);

        e.setCompactMode (false);
        runMessageLoopFor (50);
    }
    window.clearContentComponent();
}

namespace
{
    /** What the last pass of each view left: a window whose views did no work keeps it. */
    struct ViewMarks
    {
        explicit ViewMarks (KaveloAudioProcessorEditor& e)
            : spectrum (e.spectrumView.levelAtFrequency (1000.0f)), scopeColumn (e.scopeView.getWriteColumn()),
              scopePending (e.scopeView.getPendingSamples()), correlation (e.gonioView.getCorrelation()),
              meterRms (e.meterView.getMeterState().rmsDb[0]) {}

        /** Every view moved on. */
        bool allDiffer (const ViewMarks& o) const
        {
            // The scope counts as moved if either its column or its pending samples changed: a
            // pass may add samples without completing a column, or complete one and leave the same
            // rest.
            return spectrum != o.spectrum && (scopeColumn != o.scopeColumn || scopePending != o.scopePending)
                && correlation != o.correlation && meterRms != o.meterRms;
        }
        bool operator== (const ViewMarks& o) const
        {
            // Exact comparison of floats is wanted here, as a view that did no work still holds
            // the same values.
            return spectrum == o.spectrum && scopeColumn == o.scopeColumn && scopePending == o.scopePending
                && correlation == o.correlation && meterRms == o.meterRms;
        }

        float spectrum;
        int scopeColumn;
        double scopePending;
        float correlation, meterRms;
    };

    /** Sets the window's ICCCM state as a window manager does when it iconifies or restores
        it (the framework reads it to tell whether its window is minimised). */
    void setWindowState (juce::ComponentPeer& peer, long state);
}

// On a window: minimised (as a window manager marks it) or hidden, the passes leave the
// views alone, while the processor goes on measuring; shown again, the next pass brings
// every view up to date.
TEST_F (EditorFixture, MinimisedOrHiddenWindowLeavesTheViewsAlone)
{
    auto& e = open();
    FakeClock clock;
    clock.attach (e);
    e.addToDesktop (0);
    e.setVisible (true);
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);

    juce::Random rng (3);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // One pass feeds 2 x 512 samples, about 21 ms at 48 kHz, and then moves the clock on by 10 so
    // that the refresh is not throttled. Separate random values at different gains keep the two
    // channels unlike, so that correlation and level keep moving.
    const auto pass = [&]
    {
        for (int b = 0; b < 2; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < 512; ++s)
                    block.setSample (c, s, (c == 0 ? 0.6f : 0.3f) * (rng.nextFloat() - 0.5f));
            processor->processBlock (block, midi);
        }
        clock.now += 10.0;
        e.refreshFrame();
    };
    processor->prepareToPlay (48000.0, 512);
    for (int i = 0; i < 5; ++i)
        pass();

    // The order matters: the views must be moving before hide(), must have noticed it before the
    // stopped marks are taken, and are compared with those marks again after show().
    const auto check = [&] (const char* state, auto hide, auto show)
    {
        SCOPED_TRACE (state);
        const ViewMarks running (e);
        pass();
        EXPECT_TRUE (ViewMarks (e).allDiffer (running)) << "shown, every view moves on";

        hide();
        EXPECT_FALSE (e.viewsOnScreen());
        // A minimised window may be noticed only after this many passes, so the views can still
        // move until then.
        for (int i = 0; i < KaveloAudioProcessorEditor::minimisedCheckInterval; ++i)
            pass();   // the passes see it within a few
        const ViewMarks stopped (e);
        const int passes = e.refreshPassCount;
        // Held as whole thousandths of a LUFS. The 20 passes below bring 20480 new samples, about
        // 427 ms of noise, for the loudness to move on.
        const int momentaryBefore = (int) (processor->loudnessMeter.momentaryLufs.load() * 1000.0f);
        for (int i = 0; i < 20; ++i)
            pass();
        EXPECT_EQ (e.refreshPassCount, passes + 20);   // the passes come, and do nothing
        EXPECT_TRUE (ViewMarks (e) == stopped) << "no view did any work";
        EXPECT_NE ((int) (processor->loudnessMeter.momentaryLufs.load() * 1000.0f), momentaryBefore) << "the processor measures on";

        show();
        EXPECT_TRUE (e.viewsOnScreen());
        {
            // The window system has the window painted as it shows again.
            juce::Image exposed (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
            juce::Graphics g (exposed);
            e.paintEntireComponent (g, true);
        }
        pass();
        EXPECT_TRUE (ViewMarks (e).allDiffer (stopped)) << "the first pass shown brings every view up to date";
    };

    check ("minimised", [&] { setWindowState (*peer, 3 /* IconicState */); },
                        [&] { setWindowState (*peer, 1 /* NormalState */); });
    check ("hidden", [&] { e.setVisible (false); }, [&] { e.setVisible (true); });
}

#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace
{
    // Defined behind the X11 headers, which define macros such as None and Bool that can clash
    // with names in C++ code included after them. Marks the window through a connection of its
    // own; an ASSERT that fails here leaves this function, not the test.
    void setWindowState (juce::ComponentPeer& peer, long state)
    {
        auto* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        // On Linux the native handle is the X11 window id carried in a pointer, hence the cast
        // through an integer of pointer size.
        const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
        const Atom wmState = XInternAtom (display, "WM_STATE", False);
        // Xlib takes 32-bit property data as an array of long, even where long has 64 bits. The
        // second value, 0, names no icon window.
        const long data[2] { state, 0 };
        XChangeProperty (display, window, wmState, wmState, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (data), 2);
        // Waits until the server has handled the change, so the caller's next look at the window
        // state already finds it.
        XSync (display, False);
        XCloseDisplay (display);
    }
}

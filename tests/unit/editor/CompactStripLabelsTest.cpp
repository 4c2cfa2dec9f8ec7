// The compact strip's labels, rendered headless at the widths of two common screens:
// every text the strip draws stays inside its panel and clear of every other text.

#include <gtest/gtest.h>

#include "editor/KaveloAudioProcessorEditor.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextProbe.h"
#include "views/goniometer/GoniometerLayout.h"
#include "views/scope/ScopePlotArea.h"

#include <memory>
#include <vector>

/** The views' cached layers (the oscilloscope's grid, the goniometer's guides and scale)
    are pictures made once; this paints what goes into them through a probe. */
struct ViewTestAccess
{
    // The plot area follows from the view's current size, so the editor must be laid out before
    // this is called.
    static void paintCachedGrid (ScopeComponent& scope, juce::Graphics& g)
    {
        scope.drawGrid (g, ScopePlotArea::forSize (scope.getWidth(), scope.getHeight()).toFloat());
    }

    static void paintStaticLayer (GoniometerComponent& gonio, juce::Graphics& g)
    {
        const auto layout = GoniometerLayout::forSize ((float) gonio.getWidth(), (float) gonio.getHeight());
        // The guides are painted under the view's own switch, so hidden guides contribute no
        // labels.
        if (gonio.guidesOn)
            gonio.drawGuides (g, layout.scope);
        gonio.drawCorrelationScale (g, layout.correlation);
    }
};

namespace
{
    // Paints a component through a fresh TextProbe and returns the text runs it drew; the picture
    // itself is discarded.
    template <typename Painter>
    std::vector<TextProbe::Run> probe (juce::Component& c, Painter&& paint)
    {
        // A component without a size still gets a valid 1 x 1 image.
        juce::Image image (juce::Image::ARGB, std::max (1, c.getWidth()), std::max (1, c.getHeight()), true);
        TextProbe context (image);
        {
            juce::Graphics g (context);
            paint (g);
        }
        // A view painted alone has its origin at 0, 0. Adding its position in its parent brings
        // its runs into the coordinates of the parent's other texts.
        return context.takeRuns (c.getPosition().toFloat());
    }
}

TEST (CompactStrip, LabelsStayInsideTheirPanelsAndApart)
{
    for (int width : { 1920, 1280 })
    {
        KaveloAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        KaveloAudioProcessorEditor editor (processor);
        // A fixed work area, wider than both tested widths, keeps the real screen's size out of
        // the result.
        editor.workAreaFor = [] (juce::Rectangle<int>) { return juce::Rectangle<int> (0, 0, 4000, 2000); };
        editor.setCompactMode (true);
        // The placement has to run before setSize, or it could arrive later and replace the width
        // under test.
        runMessageLoopFor (20);   // the posted placement
        editor.setSize (width, 160);

        double now = 0.0;
        // The clock reads now by reference, so each loop step moves it on by 17; the last of the
        // 30 passes sees 29 x 17 = 493.
        editor.refreshClock = [&now] { return now; };
        for (int i = 0; i < 30; ++i, now += 17.0)
            editor.refreshFrame();

        const auto image = TestSupport::paintComponent (editor, width, 160);
        TestSupport::saveImage (image, "compact_strip_" + juce::String (width) + ".png", true);

        // Cached layers reach this paint as finished pictures, without glyph calls, so the two
        // views' layers are probed separately and their runs added.
        auto runs = probe (editor, [&] (juce::Graphics& g) { editor.paintEntireComponent (g, false); });
        const auto scopeRuns = probe (editor.scopeView, [&] (juce::Graphics& g) { ViewTestAccess::paintCachedGrid (editor.scopeView, g); });
        const auto gonioRuns = probe (editor.gonioView, [&] (juce::Graphics& g) { ViewTestAccess::paintStaticLayer (editor.gonioView, g); });
        runs.insert (runs.end(), scopeRuns.begin(), scopeRuns.end());
        runs.insert (runs.end(), gonioRuns.begin(), gonioRuns.end());
        // Without a minimum count the checks below would pass on an empty list.
        ASSERT_GT (runs.size(), 40u) << "the strip's labels were not seen";
        EXPECT_GE (scopeRuns.size(), 5u);
        EXPECT_GE (gonioRuns.size(), 8u);

        for (const auto& run : runs)
        {
            const auto cut = textRunCut (run);
            EXPECT_TRUE (cut.isEmpty()) << width << " px: a text at " << run.ink.toString() << " is cut: " << cut;
        }
        // Starting j after i compares each pair once and no run with itself: 41 runs make 820
        // pairs.
        for (size_t i = 0; i < runs.size(); ++i)
            for (size_t j = i + 1; j < runs.size(); ++j)
            {
                const auto clash = textRunsClash (runs[i], runs[j]);
                EXPECT_TRUE (clash.isEmpty()) << width << " px: texts at " << runs[i].ink.toString() << " and "
                                              << runs[j].ink.toString() << " run together: " << clash;
            }
    }
}

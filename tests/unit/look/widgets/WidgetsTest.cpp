#include <gtest/gtest.h>

#include "look/widgets/GearButton.h"
#include "look/widgets/SegmentControl.h"
#include "look/widgets/SplitterBar.h"
#include "look/widgets/ToggleSwitch.h"

#include <memory>
#include <vector>

// The widgets' rules: segment layout and hit testing, the highlight's clamping and
// repainting, the switch geometry and the splitter's drag deltas, driven through
// synthetic mouse events on real component hierarchies.

namespace
{
    using RectF = juce::Rectangle<float>;

    // Counts the repaints of a component: a cached image is told of every repaint.
    struct RepaintCounter : juce::CachedComponentImage
    {
        int count = 0;
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                            { ++count; return false; }
        bool invalidate (const juce::Rectangle<int>&) override   { ++count; return false; }
        void releaseResources() override {}
    };

    // A mouse event of the main mouse source at a position in the component's own coordinates.
    juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false };
    }

    void expectRect (RectF actual, RectF expected, const std::string& where)
    {
        EXPECT_FLOAT_EQ (actual.getX(), expected.getX()) << where;
        EXPECT_FLOAT_EQ (actual.getY(), expected.getY()) << where;
        EXPECT_FLOAT_EQ (actual.getWidth(), expected.getWidth()) << where;
        EXPECT_FLOAT_EQ (actual.getHeight(), expected.getHeight()) << where;
    }
}

// --- SegmentControl ----------------------------------------------------------

TEST (SegmentControl, SegmentBoundsShareTheSpareWidthOrRunPastTheEdge)
{
    struct Case
    {
        const char* name;
        RectF area;
        std::vector<float> widths;
        std::vector<RectF> expected;
    };

    const std::vector<Case> cases {
        // total = 2 + 4 + 100 = 106, spare 94: each segment 47 wider; the row ends 2 px short of the edge.
        { "fits", { 0, 0, 200, 24 }, { 40, 60 }, { { 2, 2, 87, 20 }, { 91, 2, 107, 20 } } },
        // Too narrow: natural widths, the second segment runs past the right edge.
        { "too narrow", { 0, 0, 50, 24 }, { 40, 60 }, { { 2, 2, 40, 20 }, { 44, 2, 60, 20 } } },
        // Exactly wide enough: no spare.
        { "exact", { 0, 0, 106, 24 }, { 40, 60 }, { { 2, 2, 40, 20 }, { 44, 2, 60, 20 } } },
        // One item spans the whole width less 2 px on each side, offset with the area.
        { "one item", { 10, 5, 120, 30 }, { 30 }, { { 12, 7, 116, 26 } } },
        // Spare 32 over three segments: fractional widths, still ending 2 px short of the edge.
        { "uneven", { 0, 0, 100, 20 }, { 20, 20, 20 },
          { { 2, 2, 20 + 32.0f / 3, 16 }, { 4 + 20 + 32.0f / 3, 2, 20 + 32.0f / 3, 16 },
            { 6 + 2 * (20 + 32.0f / 3), 2, 20 + 32.0f / 3, 16 } } },
        // Lower than the insets: no height, never negative.
        { "flat", { 0, 0, 60, 3 }, { 20 }, { { 2, 2, 56, 0 } } },
        { "none", { 0, 0, 200, 24 }, {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto segments = SegmentControl::segmentBounds (c.area, c.widths);
        ASSERT_EQ (segments.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < segments.size(); ++i)
            expectRect (segments[i], c.expected[i], std::string (c.name) + " #" + std::to_string (i));
    }
}

TEST (SegmentControl, HitTestGrowsSegmentsByOnePixelAndSplitsTheGap)
{
    // The "fits" row: segment 0 spans x 2..89, segment 1 x 91..198, both y 2..22.
    const auto segments = SegmentControl::segmentBounds ({ 0, 0, 200, 24 }, { 40, 60 });

    struct Case { float x, y; int expected; };
    const Case cases[] {
        { 0, 10, -1 }, { 1, 10, 0 }, { 45, 10, 0 },
        { 89, 10, 0 },                      // the gap's left pixel belongs to the left segment
        { 90, 10, 1 },                      // its right pixel to the right one
        { 198, 10, 1 }, { 199, 10, -1 },    // right edge of the grown rectangle is exclusive
        { 50, 0, -1 }, { 50, 1, 0 }, { 50, 22, 0 }, { 50, 23, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SegmentControl::segmentIndexAt (segments, { c.x, c.y }), c.expected) << c.x << ", " << c.y;

    EXPECT_EQ (SegmentControl::segmentIndexAt ({}, { 10, 10 }), -1);
}

TEST (SegmentControl, RowWithoutItemsHitsNothing)
{
    const auto font = SegmentControl().getTextFont();
    EXPECT_EQ (SegmentControl::getSegmentIndexAt ({ 0, 0, 200, 24 }, font, {}, { 10, 10 }), -1);
    EXPECT_EQ (SegmentControl::getSegmentIndexAt ({ 0, 0, 0, 0 }, font, {}, { 0, 0 }), -1);
}

TEST (SegmentControl, NaturalWidthIsRoundedTextWidthPlusPadding)
{
    SegmentControl control;
    const auto font = control.getTextFont();
    const auto w = SegmentControl::naturalWidth (font, "STEREO");
    EXPECT_EQ (w, std::floor (w));
    EXPECT_GT (w, 16.0f + 20.0f);
    EXPECT_EQ (SegmentControl::naturalWidth (font, {}), 16.0f);

    // Large text measures wider than the ordinary segment label.
    control.largeText = true;
    EXPECT_GT (SegmentControl::naturalWidth (control.getTextFont(), "STEREO MID SIDE"),
               SegmentControl::naturalWidth (font, "STEREO MID SIDE"));
}

TEST (SegmentControl, SetSelectedIndexClampsAndRepaintsOnlyOnChange)
{
    struct Step { int index; int expected; bool repaints; };
    struct Case { int items; std::vector<Step> steps; };

    const std::vector<Case> cases {
        { 3, { { -3, 0, false }, { 7, 2, true }, { 2, 2, false }, { 1, 1, true }, { 1, 1, false }, { 0, 0, true } } },
        { 0, { { 5, 0, false }, { -1, 0, false } } },
        { 1, { { 4, 0, false } } },
    };

    for (const auto& c : cases)
    {
        SegmentControl control;
        for (int i = 0; i < c.items; ++i)
            control.items.add ("ITEM " + juce::String (i));
        control.setBounds (0, 0, 200, 24);
        control.setVisible (true);

        auto* counter = new RepaintCounter();
        control.setCachedComponentImage (counter);

        for (const auto& step : c.steps)
        {
            const auto before = counter->count;
            control.setSelectedIndex (step.index);
            EXPECT_EQ (control.selectedIndex, step.expected) << c.items << " items, index " << step.index;
            EXPECT_EQ (counter->count > before, step.repaints) << c.items << " items, index " << step.index;
        }
    }
}

TEST (SegmentControl, ClickReportsTheSegmentWithoutMovingTheHighlight)
{
    SegmentControl control;
    control.items = juce::StringArray { "STEREO", "MID", "SIDE" };
    control.setBounds (0, 0, 240, 24);

    std::vector<int> reported;
    control.onSelect = [&] (int index) { reported.push_back (index); };

    control.mouseDown (mouseEventAt (control, { 3, 12 }));     // first segment, inside its left padding
    control.mouseDown (mouseEventAt (control, { 236, 12 }));   // last segment, inside its right padding
    control.mouseDown (mouseEventAt (control, { 120, 0 }));    // the inset above the segments
    EXPECT_EQ (reported, (std::vector<int> { 0, 2 }));
    EXPECT_EQ (control.selectedIndex, 0);

    // Without a handler a click does nothing; without items it reports nothing.
    control.onSelect = nullptr;
    control.mouseDown (mouseEventAt (control, { 3, 12 }));

    control.onSelect = [&] (int index) { reported.push_back (index); };
    control.items.clear();
    control.mouseDown (mouseEventAt (control, { 3, 12 }));
    EXPECT_EQ (reported.size(), 2u);
}

// --- ToggleSwitch and GearButton ---------------------------------------------

TEST (ToggleSwitch, GeometryCentresAndShrinksTheSwitch)
{
    struct Case
    {
        float w, h;
        bool on;
        RectF track;
        float corner;
        RectF thumb;
    };

    const Case cases[] {
        // Full size in a larger area: 34 x 18 centred, an 11 px track, thumb 13 off / 16 on.
        { 60, 30, false, { 13, 9.5f, 34, 11 }, 5.5f, { 15.5f, 8.5f, 13, 13 } },
        { 60, 30, true,  { 13, 9.5f, 34, 11 }, 5.5f, { 30, 7, 16, 16 } },
        { 34, 18, false, { 0, 3.5f, 34, 11 },  5.5f, { 2.5f, 2.5f, 13, 13 } },
        { 34, 18, true,  { 0, 3.5f, 34, 11 },  5.5f, { 17, 1, 16, 16 } },
        // Smaller area: the switch shrinks to it, the track is floor (6.2) = 6 px.
        { 20, 10, false, { 0, 2, 20, 6 }, 3, { 2.5f, 2.5f, 5, 5 } },
        { 20, 10, true,  { 0, 2, 20, 6 }, 3, { 11, 1, 8, 8 } },
        // Odd sizes centre on half pixels.
        { 35, 19, true,  { 0.5f, 4, 34, 11 }, 5.5f, { 17.5f, 1.5f, 16, 16 } },
        // Too small for the off thumb's margins: a thumb of no size, not a negative one.
        { 4, 4, false, { 0, 1, 4, 2 }, 1, { 2.5f, 2, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto geo = ToggleSwitch::geometry (c.w, c.h, c.on);
        const auto where = std::to_string ((int) c.w) + "x" + std::to_string ((int) c.h) + (c.on ? " on" : " off");
        expectRect (geo.track, c.track, where + " track");
        EXPECT_FLOAT_EQ (geo.trackCorner, c.corner) << where;
        expectRect (geo.thumb, c.thumb, where + " thumb");
    }
}

TEST (ToggleSwitch, ClickTogglesAndTheGearButtonDoesNot)
{
    ToggleSwitch toggle;
    GearButton gear;
    EXPECT_TRUE (toggle.getName().isEmpty());
    EXPECT_TRUE (gear.getName().isEmpty());
    EXPECT_TRUE (toggle.getClickingTogglesState());
    EXPECT_FALSE (gear.getClickingTogglesState());
}

// --- SplitterBar -------------------------------------------------------------

TEST (SplitterBar, CursorFollowsOrientation)
{
    EXPECT_EQ (SplitterBar (1).getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    EXPECT_EQ (SplitterBar (0).getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    EXPECT_EQ (SplitterBar (7).getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
}

TEST (SplitterBar, DragDeltasAreMeasuredOnTheDesktop)
{
    // Each step puts the pointer at a desktop position; after onDrag the "layout"
    // moves the bar and its parent, as an owner resizing its panels would.
    struct Step
    {
        juce::Point<int> pointer;   // desktop position of the event
        int barShift = 0;           // the bar moves along its axis by this after the event
        int panelShift = 0;         // and the panel holding it by this
    };

    struct Case
    {
        const char* name;
        int orientation;
        std::vector<Step> steps;          // the first is the mouse-down
        std::vector<int> expected;        // onDrag's deltas
    };

    const std::vector<Case> cases {
        { "5 px and back while the bar follows", 1,
          { { { 300, 200 } }, { { 305, 200 }, 5 }, { { 300, 200 }, -5 } }, { 5, -5 } },
        { "parent moves the other way", 1,
          { { { 300, 200 } }, { { 310, 200 }, 10, -7 }, { { 312, 200 }, 2, 30 }, { { 309, 200 } } }, { 10, 2, -3 } },
        { "horizontal bar reads y and ignores x", 0,
          { { { 300, 200 } }, { { 340, 196 }, -4 }, { { 250, 205 }, 9 }, { { 250, 205 } } }, { -4, 9, 0 } },
        { "any orientation but 1 is horizontal", 3,
          { { { 10, 10 } }, { { 90, 16 } } }, { 6 } },
    };

    for (const auto& c : cases)
    {
        juce::Component window, panel;
        SplitterBar bar (c.orientation);
        window.setBounds (0, 0, 800, 600);
        window.addAndMakeVisible (panel);
        panel.setBounds (40, 30, 600, 500);
        panel.addAndMakeVisible (bar);
        bar.setBounds (200, 100, 8, 300);

        std::vector<int> deltas;
        bar.onDrag = [&] (int delta) { deltas.push_back (delta); };

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& step = c.steps[i];
            const auto local = bar.getLocalPoint (nullptr, step.pointer).toFloat();
            const auto event = mouseEventAt (bar, local);

            if (i == 0)
                bar.mouseDown (event);
            else
                bar.mouseDrag (event);

            const auto along = c.orientation == 1 ? juce::Point<int> (1, 0) : juce::Point<int> (0, 1);
            bar.setTopLeftPosition (bar.getPosition() + along * step.barShift);
            panel.setTopLeftPosition (panel.getPosition() + along * step.panelShift);
        }

        EXPECT_EQ (deltas, c.expected) << c.name;
    }
}

TEST (SplitterBar, DragWithoutHandlerStillAdvancesTheLastPosition)
{
    juce::Component parent;
    SplitterBar bar (1);
    parent.setBounds (0, 0, 400, 300);
    parent.addAndMakeVisible (bar);
    bar.setBounds (100, 0, 8, 300);

    bar.mouseDown (mouseEventAt (bar, { 4, 50 }));
    bar.mouseDrag (mouseEventAt (bar, { 11, 50 }));   // +7, nobody listening

    std::vector<int> deltas;
    bar.onDrag = [&] (int delta) { deltas.push_back (delta); };
    bar.mouseDrag (mouseEventAt (bar, { 13, 50 }));
    EXPECT_EQ (deltas, (std::vector<int> { 2 }));
}

TEST (SplitterBar, PaintsNothingUntilHovered)
{
    juce::Component parent;
    SplitterBar bar (1);
    parent.setBounds (0, 0, 100, 100);
    parent.addAndMakeVisible (bar);
    bar.setBounds (10, 0, 8, 100);

    juce::Image image (juce::Image::ARGB, 8, 100, true);
    {
        juce::Graphics g (image);
        bar.paint (g);
    }

    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

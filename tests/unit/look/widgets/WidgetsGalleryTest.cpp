/*
 * Paints the widgets and panel painters into one sheet of cells and probes its pixels.
 * WidgetsGallery creates the components, groups their cells into rows and renders the sheet once
 * all the rows are added; the tests then read pixels by row, by cell and by a position inside the
 * cell. Row numbers are kept in Rows, while cell numbers and component indices follow the order in
 * which build() lists them, so a reordering there has to be matched in the tests. Hover and
 * pressed states are passed straight to the paint calls, so no mouse is needed. Where a layout
 * function exists, such as for segments, switches and titles, the tests ask it where to look
 * instead of repeating its arithmetic.
 */
#include <gtest/gtest.h>

#include "look/KaveloLookAndFeel.h"
#include "look/Palette.h"
#include "look/panels/ColourMaps.h"
#include "look/panels/PanelPainters.h"
#include "look/panels/PanelTitleLayout.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"
#include "look/widgets/GearButton.h"
#include "look/widgets/SegmentControl.h"
#include "look/widgets/SplitterBar.h"
#include "look/widgets/ToggleSwitch.h"
#include "tests/support/GalleryFixture.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// The widgets' and panel painters' gallery: segment rows, switches, the gear
// button, splitter handles, panel backgrounds and titles, glows and the colour
// maps, painted headless, saved as widgets_gallery.png in the artifact folder and
// probed for the colours and geometry the painters promise.

namespace
{
    using Cell = TestSupport::Gallery::Cell;
    using RectF = juce::Rectangle<float>;

    // Takes the largest channel as the brightness, so a saturated colour counts as bright as a
    // grey of the same peak: 0xDC73F2 gives 0xF2, or 242.
    int brightness (juce::Colour c)   { return std::max ({ (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() }); }
    // The sheet holds finished, opaque pixels, so a translucent colour has to be blended onto what
    // lies beneath it before it can be compared.
    juce::Colour over (juce::Colour top, juce::Colour under)  { return under.overlaidWith (top); }

    ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        // Red, green and blue each have to be within the tolerance, so errors do not add up across
        // channels. Alpha is not compared.
        if (std::abs ((int) actual.getRed() - (int) expected.getRed()) <= tolerance
            && std::abs ((int) actual.getGreen() - (int) expected.getGreen()) <= tolerance
            && std::abs ((int) actual.getBlue() - (int) expected.getBlue()) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance
                                             << " of " << expected.toDisplayString (true);
    }

    // The part is given in the cell's own coordinates, with its right and bottom edges excluded.
    // An empty part gives 0.
    int brightestIn (const TestSupport::Gallery& gallery, int row, int cell, juce::Rectangle<int> part)
    {
        int best = 0;
        for (int y = part.getY(); y < part.getBottom(); ++y)
            for (int x = part.getX(); x < part.getRight(); ++x)
                best = std::max (best, brightness (gallery.pixel (row, cell, x, y)));
        return best;
    }

    // The match is exact, with no tolerance, so even the faintest stray pixel fails it. An empty
    // part counts as background.
    bool cellIsBackground (const TestSupport::Gallery& gallery, int row, int cell, juce::Rectangle<int> part)
    {
        for (int y = part.getY(); y < part.getBottom(); ++y)
            for (int x = part.getX(); x < part.getRight(); ++x)
                if (gallery.pixel (row, cell, x, y) != Palette::background)
                    return false;
        return true;
    }

    // Two cells alike pixel by pixel, within a tolerance: the same drawing at another
    // place on the sheet can round an antialiased edge differently by a level.
    bool cellsAlike (const TestSupport::Gallery& gallery, int rowA, int cellA, int rowB, int cellB, int tolerance = 1)
    {
        const auto a = gallery.cellArea (rowA, cellA), b = gallery.cellArea (rowB, cellB);
        // The loops below walk the size of the first cell for both, so cells of unequal size must
        // be turned away first.
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (! near (gallery.pixel (rowA, cellA, x, y), gallery.pixel (rowB, cellB, x, y), tolerance))
                    return false;
        return true;
    }

    // The rectangles that a segment control lays out over its whole bounds.
    std::vector<RectF> segmentsOf (const SegmentControl& control, float width, float height)
    {
        // Natural widths depend on the font, so they are measured with the control's own text
        // font; the returned rectangles then follow the labels that the control draws.
        std::vector<float> widths;
        for (const auto& item : control.items)
            widths.push_back (SegmentControl::naturalWidth (control.getTextFont(), item));
        return SegmentControl::segmentBounds ({ 0, 0, width, height }, widths);
    }

    // The painting and the layout probes share these titles, so a changed text moves both
    // together.
    const juce::String panelTitles[] { "Spectrum", "Oscilloscope", "Meter" };

    PanelTitleLayout titleLayout (const juce::String& title, RectF area, float rightLimit)
    {
        // The width is measured on the capitals, which take a different width from the title as
        // written.
        return PanelTitleLayout::compute (area, FontShim::textWidth (makeFont (TextStyles::panelTitle), title.toUpperCase()),
                                          rightLimit);
    }

    // Owns everything that the sheet is painted from. The cells capture references to the
    // components, and some capture this object, so both must stay in place until render() has run
    // at the end of build().
    struct WidgetsGallery
    {
        KaveloLookAndFeel look;
        TestSupport::Gallery gallery { Palette::background, Palette::textDim };
        // Each component sits behind its own pointer, so the references handed out by make() stay
        // valid when the vector grows. The tests find components by their position here, which is
        // the order of creation.
        std::vector<std::unique_ptr<juce::Component>> components;

        struct Rows
        {
            // Each value is the row number that addRow returned, and -1 until build() has set it.
            int segments = -1, toggles = -1, gear = -1, splitter = -1, panel = -1, title = -1, shadow = -1,
                maps = -1, spectral = -1;
        } rows;

        template <typename ComponentType, typename... Args>
        ComponentType& make (Args&&... args)
        {
            components.push_back (std::make_unique<ComponentType> (std::forward<Args> (args)...));
            // The cast back needs no check because the element just added was created as exactly
            // this type.
            return static_cast<ComponentType&> (*components.back());
        }

        // Sets up a segment row and registers it in the component list. The items are set before
        // the selection, so the selected index refers to a list that is already filled.
        SegmentControl& segments (juce::StringArray items, int selected, bool enabled = true, bool large = false)
        {
            auto& s = make<SegmentControl>();
            s.items = items;
            s.largeText = large;
            s.setSelectedIndex (selected);
            s.setEnabled (enabled);
            return s;
        }

        Cell componentCell (juce::String caption, juce::Component& component, int w, int h)
        {
            // The component is captured by reference and painted later, from render(). Its bounds
            // are set at that moment, so the size given to the cell is also the size the component
            // lays itself out for.
            return { caption, w, h, [&component] (juce::Graphics& g, juce::Rectangle<int> area)
                     {
                         component.setBounds (area);
                         component.paintEntireComponent (g, true);
                     } };
        }

        template <typename ButtonType>
        Cell buttonCell (juce::String caption, ButtonType& button, bool highlighted, bool down, int w, int h)
        {
            // Calls paintButton directly with the hover and pressed flags, which a headless run
            // could not get from a mouse. Whether the button is enabled or toggled still comes
            // from the button itself.
            return { caption, w, h, [&button, highlighted, down] (juce::Graphics& g, juce::Rectangle<int> area)
                     {
                         button.setBounds (area);
                         button.paintButton (g, highlighted, down);
                     } };
        }

        Cell toggleCell (juce::String caption, bool on, bool highlighted, int w = 60, int h = 30)
        {
            auto& t = make<ToggleSwitch>();
            // The state is set without notification, since the cell needs the look of the switch
            // and no listener has to hear of it.
            t.setToggleState (on, juce::dontSendNotification);
            return buttonCell (caption, t, highlighted, false, w, h);
        }

        static constexpr const char* imageName = "widgets_gallery.png";

        void build()
        {
            const juce::StringArray channels { "STEREO", "MID", "SIDE" };

            // A braced list is evaluated from left to right, so these controls become components 0
            // to 5 in the order shown. The tests rely on it: component 0 is "selected 1" and
            // component 3 is "too narrow". A component created ahead of this row would shift both.
            rows.segments = gallery.addRow ("segments", {
                componentCell ("selected 1", segments (channels, 1), 220, 26),
                componentCell ("disabled", segments (channels, 1, false), 220, 26),
                componentCell ("one item", segments ({ "FULL" }, 0), 120, 26),
                componentCell ("too narrow", segments (channels, 0), 70, 26),
                componentCell ("large text", segments ({ "SPECTRUM", "SPECTROGRAM", "SPLIT" }, 2, true, true), 260, 28),
                componentCell ("no items", segments ({}, 0), 120, 26),
            });

            // Cells 0 to 3 pair up as off and on, at rest and then hovered, all at one size, so
            // the same pixel can be compared between them. The later cells repeat the switch at
            // smaller sizes.
            rows.toggles = gallery.addRow ("toggle switch", {
                toggleCell ("off", false, false),
                toggleCell ("on", true, false),
                toggleCell ("off hover", false, true),
                toggleCell ("on hover", true, true),
                toggleCell ("20x10 off", false, false, 20, 10),
                toggleCell ("20x10 on", true, false, 20, 10),
                toggleCell ("34x18 on", true, false, 34, 18),
            });

            auto& gear = make<GearButton>();
            auto& gearOff = make<GearButton>();
            gearOff.setEnabled (false);
            auto& iconPill = make<juce::TextButton>();
            // A plain text button with this property is the reference for the gear button: the
            // look paints its background from the property, and the two drawings are then
            // compared.
            iconPill.getProperties().set ("glassIcon", "gear");

            auto lookCell = [this, &iconPill] (juce::String caption, bool highlighted) -> Cell
            {
                return { caption, 40, 28, [this, &iconPill, highlighted] (juce::Graphics& g, juce::Rectangle<int> area)
                         {
                             iconPill.setBounds (area);
                             look.drawButtonBackground (g, iconPill, {}, highlighted, false);
                         } };
            };

            // Cells 4 and 5 match cells 0 and 1 in size and hover state, which lets the comparison
            // go pixel by pixel.
            rows.gear = gallery.addRow ("gear button", {
                buttonCell ("normal", gear, false, false, 40, 28),
                buttonCell ("hover", gear, true, false, 40, 28),
                buttonCell ("down", gear, true, true, 40, 28),
                buttonCell ("disabled", gearOff, false, false, 40, 28),
                lookCell ("icon pill", false),
                lookCell ("icon hover", true),
            });

            auto& idleBar = make<SplitterBar> (1);
            // The two handles are drawn through the static function because a component without a
            // mouse over it shows none; the third cell paints such a component to prove that. The
            // last argument of drawHandle selects the direction: 1 for a tall handle, 0 for a wide
            // one.
            rows.splitter = gallery.addRow ("splitter", {
                { "vertical, hover", 8, 60, [] (juce::Graphics& g, juce::Rectangle<int> a) { SplitterBar::drawHandle (g, a.toFloat(), 1); } },
                { "horizontal, hover", 60, 8, [] (juce::Graphics& g, juce::Rectangle<int> a) { SplitterBar::drawHandle (g, a.toFloat(), 0); } },
                componentCell ("idle", idleBar, 8, 60),
            });

            auto panelCell = [] (juce::String caption, int w, int h) -> Cell
            {
                return { caption, w, h, [] (juce::Graphics& g, juce::Rectangle<int> a) { drawPanelBackground (g, a.toFloat()); } };
            };

            // The widths 16 and 17 lie on either side of the point where the top highlight begins
            // to show.
            rows.panel = gallery.addRow ("panel", {
                panelCell ("520 x 80", 520, 80),
                panelCell ("16 wide", 16, 40),
                panelCell ("17 wide", 17, 40),
            });

            // These cells pass their own rectangles to the painter instead of the cell area. The
            // second title gets a row of 70 px inside a cell of 120 px, so anything drawn past the
            // end of the row still lands on the sheet and can be probed.
            rows.title = gallery.addRow ("panel title", {
                { "title", 300, 24, [] (juce::Graphics& g, juce::Rectangle<int>)
                  { drawPanelTitle (g, { 0, 0, 300, 24 }, panelTitles[0], Palette::textDim, 290); } },
                { "long title, narrow row", 120, 24, [] (juce::Graphics& g, juce::Rectangle<int>)
                  { drawPanelTitle (g, { 0, 0, 70, 24 }, panelTitles[1], Palette::textDim, 40); } },
                { "10 px row", 200, 10, [] (juce::Graphics& g, juce::Rectangle<int>)
                  { drawPanelTitle (g, { 0, 0, 200, 10 }, panelTitles[2], Palette::text, 190); } },
            });

            // The 10 px shape sits in the middle of a 40 px cell, which leaves 15 px on each side
            // for the glow to fade out. The two cells differ in radius alone.
            rows.shadow = gallery.addRow ("shadow", {
                { "radius 8", 40, 40, [] (juce::Graphics& g, juce::Rectangle<int>) { drawShadow (g, { 15, 15, 10, 10 }, Palette::accent, 8); } },
                { "radius 2", 40, 40, [] (juce::Graphics& g, juce::Rectangle<int>) { drawShadow (g, { 15, 15, 10, 10 }, Palette::accent, 2); } },
            });

            // Paints a function of 0..1 as a strip of 256 columns. Column x shows the value x /
            // 255, so the first column is exactly 0 and the last exactly 1.
            auto strip = [] (juce::String caption, std::function<juce::Colour (float)> colourAt) -> Cell
            {
                return { caption, 256, 12, [colourAt] (juce::Graphics& g, juce::Rectangle<int> a)
                         {
                             for (int x = 0; x < a.getWidth(); ++x)
                             {
                                 g.setColour (colourAt ((float) x / 255.0f));
                                 g.fillRect (x, 0, 1, a.getHeight());
                             }
                         } };
            };

            std::vector<Cell> maps;
            const char* names[] { "Classic", "Magma", "Ice", "Fire", "Aurora", "Mono" };
            // The loop index is the map number passed to colourMapColour, so the names have to
            // stay in that order.
            for (int m = 0; m < 6; ++m)
                maps.push_back (strip (names[m], [m] (float t) { return colourMapColour (t, m, 1.0f); }));
            // The six maps fill two rows of three. The number of the second row is not kept, so
            // that row must be added straight after this one for the test to find it at rows.maps
            // + 1.
            rows.maps = gallery.addRow ("colour maps", { maps.begin(), maps.begin() + 3 });
            gallery.addRow ("", { maps.begin() + 3, maps.end() });
            rows.spectral = gallery.addRow ("spectral", { strip ("spectralColour", [] (float t) { return spectralColour (t, 1.0f); }) });

            // Rendering comes last because the cells hold paint functions and nothing reaches the
            // sheet until they run.
            gallery.render();
        }
    };

    class WidgetsGalleryTest : public TestSupport::GalleryFixture<WidgetsGallery>
    {
    protected:
        // The type is not checked, so the caller must name the class that build() created at this
        // index. An index past the end throws from at() instead of reading beyond the list.
        template <typename T> T& component (size_t index) const { return static_cast<T&> (*rig->components.at (index)); }
    };
}

TEST_F (WidgetsGalleryTest, SegmentsSelectionBarWellAndText)
{
    const auto& g = gallery();
    const int r = rows().segments;
    // Component 0 is the control painted in cell 0, so the layout worked out from it applies to
    // the pixels of that cell, and to the disabled cell with the same labels and size.
    const auto& control = component<SegmentControl> (0);
    const auto segs = segmentsOf (control, 220, 26);
    ASSERT_EQ (segs.size(), 3u);

    const auto selected = segs[1].toNearestInt(), other = segs[0].toNearestInt();
    // The bottom edge of a rectangle is exclusive, so the last row that belongs to the segment is
    // one above it.
    const int barRow = selected.getBottom() - 1;

    // The selected segment: a bar in the accent along its foot, the raised fill above it.
    EXPECT_TRUE (near (g.pixel (r, 0, selected.getCentreX(), barRow), Palette::accent, 3));
    // Three pixels in from the segment's edge the fill shows without any of the label, which would
    // change the colour read there.
    EXPECT_TRUE (near (g.pixel (r, 0, selected.getX() + 3, 12), juce::Colour (0xFF181B20u), 3));
    // Disabled: the bar turns grey, the rest stays.
    EXPECT_TRUE (near (g.pixel (r, 1, selected.getCentreX(), barRow), juce::Colour (0xFF5F6670u), 3));
    EXPECT_EQ (g.pixel (r, 1, selected.getX() + 3, 12), g.pixel (r, 0, selected.getX() + 3, 12));

    // Other segments sit in the bare well; its top rows are shaded darker still.
    EXPECT_TRUE (near (g.pixel (r, 0, other.getX() + 3, 12), juce::Colour (0xFF040507u), 1));
    // The bare well has a blue of 7, so a limit of 4 proves that the top row is shaded and not
    // merely filled.
    EXPECT_LE (g.pixel (r, 0, other.getX() + 10, 0).getBlue(), 4);
    EXPECT_TRUE (near (g.pixel (r, 0, other.getX() + 3, barRow), juce::Colour (0xFF040507u), 1));

    // Text: textHi in the selected segment, textDim elsewhere, in both states.
    const auto dim = brightness (Palette::textDim);
    for (int cell : { 0, 1 })
    {
        // The lowest three rows are cut off so that the accent bar cannot pass for bright text.
        EXPECT_GE (brightestIn (g, r, cell, selected.withTrimmedBottom (3)), 0xE8) << cell;
        EXPECT_LE (brightestIn (g, r, cell, other), dim + 2) << cell;
        // The limit above shows that the text is not highlighted, and this one that there is text
        // at all: an empty segment would meet the first check but fail here.
        EXPECT_GE (brightestIn (g, r, cell, other), dim - 30) << cell;
    }
}

TEST_F (WidgetsGalleryTest, SegmentsOneItemSpansTheRowAndNarrowRowsKeepNaturalWidths)
{
    const auto& g = gallery();
    const int r = rows().segments;

    // One item: the bar runs from 2 px to width - 2 px.
    const int barRow = 26 - 2 - 2;
    EXPECT_TRUE (near (g.pixel (r, 2, 4, barRow), Palette::accent, 4));
    // Column 115 mirrors column 4: each has four columns between itself and the edge of the 120 px
    // row, so the bar is tested evenly at both ends. Column 119 below lies in the margin, where
    // little red may show.
    EXPECT_TRUE (near (g.pixel (r, 2, 120 - 5, barRow), Palette::accent, 4));
    EXPECT_LT (g.pixel (r, 2, 120 - 1, barRow).getRed(), 0x20);

    // Too narrow: the first segment keeps its natural width, so its bar ends there.
    const auto first = segmentsOf (component<SegmentControl> (3), 70, 26)[0].toNearestInt();
    // The cell says something only if the first segment stops short of the row's end. The check
    // also keeps the column just past the bar, probed below, inside the 70 px cell.
    ASSERT_LT (first.getRight(), 66);
    EXPECT_TRUE (near (g.pixel (r, 3, first.getRight() - 4, barRow), Palette::accent, 4));
    EXPECT_LT (g.pixel (r, 3, first.getRight() + 1, barRow).getRed(), 0x20);

    // No items: nothing at all.
    EXPECT_TRUE (cellIsBackground (g, r, 5, { 0, 0, 120, 26 }));
}

TEST_F (WidgetsGalleryTest, ToggleSwitchTrackThumbGlowAndRing)
{
    const auto& g = gallery();
    const int r = rows().toggles;
    // Track and thumb positions come from the same size as the painted cells, 60 x 30, so the
    // points below follow the geometry if its proportions change.
    const auto off = ToggleSwitch::geometry (60, 30, false), on = ToggleSwitch::geometry (60, 30, true);
    const auto trackY = (int) off.track.getCentreY();

    // Thumbs: white when on, textDim brightened by 0.1 when off.
    EXPECT_TRUE (near (g.pixel (r, 1, (int) on.thumb.getCentreX(), (int) on.thumb.getCentreY()), juce::Colours::white, 1));
    EXPECT_TRUE (near (g.pixel (r, 0, (int) off.thumb.getCentreX(), (int) off.thumb.getCentreY()), juce::Colour (0xFF9DA5B2u), 1));

    // Tracks: the accent when on; surfaceRaised at 0.3 when off, with a brighter outline.
    EXPECT_TRUE (near (g.pixel (r, 1, (int) on.track.getX() + 4, trackY), Palette::accent, 2));
    // The thumb rests at the left when off, so a point 6 px before the right end of the track
    // shows the fill alone.
    const auto offInside = g.pixel (r, 0, (int) off.track.getRight() - 6, trackY);
    EXPECT_TRUE (near (offInside, over (Palette::surfaceRaised.withAlpha (0.3f), Palette::background), 2));
    EXPECT_GT (brightness (g.pixel (r, 0, (int) off.track.getRight() - 6, (int) off.track.getY() + 1)), brightness (offInside) + 2);

    // The on thumb glows in the accent above the track; the off thumb does not.
    const int glowX = (int) on.thumb.getCentreX(), glowY = (int) on.thumb.getY() - 2;
    const auto glow = g.pixel (r, 1, glowX, glowY);
    // The accent tint lifts red more than green, while a neutral brightening would raise both
    // alike. The difference therefore tells a coloured glow from a grey one.
    EXPECT_GT ((int) glow.getRed() - (int) glow.getGreen(), 15);
    EXPECT_TRUE (near (g.pixel (r, 0, glowX, glowY), Palette::background, 1));

    // Hover adds a faint ring 2 px outside the thumb.
    const int ringX = (int) off.thumb.getCentreX(), ringY = (int) off.thumb.getY() - 2;
    EXPECT_GT (brightness (g.pixel (r, 2, ringX, ringY)), brightness (g.pixel (r, 0, ringX, ringY)) + 10);
    // The thumb that is on already glows here, so the hovered cell is compared with the same pixel
    // at rest, and a smaller gain is asked for than with the switch off.
    EXPECT_GT (brightness (g.pixel (r, 3, glowX, glowY - 1)), brightness (g.pixel (r, 1, glowX, glowY - 1)) + 5);

    // 20 x 10: a 6 px track from row 2 to row 7.
    EXPECT_TRUE (near (g.pixel (r, 5, 3, 4), Palette::accent, 2));
    // Rows 1 and 8 are the first ones outside the track: (10 - 6) / 2 = 2 puts its top at row 2,
    // and six rows end at row 7.
    EXPECT_TRUE (near (g.pixel (r, 5, 3, 1), Palette::background, 1));
    EXPECT_TRUE (near (g.pixel (r, 5, 3, 8), Palette::background, 1));
    // The thumb centre moves from x = 5 when off to x = 15 when on, so these two points also prove
    // that it changes sides.
    EXPECT_TRUE (near (g.pixel (r, 5, 15, 5), juce::Colours::white, 2));
    EXPECT_TRUE (near (g.pixel (r, 4, 5, 5), juce::Colour (0xFF9DA5B2u), 3));
}

TEST_F (WidgetsGalleryTest, GearButtonIsTheGlassGearPill)
{
    const auto& g = gallery();
    const int r = rows().gear;

    // The same pill and glyph as the look's gear icon pill, at rest and on hover.
    EXPECT_TRUE (cellsAlike (g, r, 0, r, 4));
    EXPECT_TRUE (cellsAlike (g, r, 1, r, 5));

    // The glyph brightens on hover, and keeps its colour when disabled.
    const int toothX = 20 + 5, toothY = 14;
    // The cell is 40 x 28 with its centre at (20, 14), so the probe lies on the glyph, 5 px to the
    // right of the centre.
    EXPECT_GT (brightness (g.pixel (r, 1, toothX, toothY)), brightness (g.pixel (r, 0, toothX, toothY)) + 10);
    EXPECT_EQ (g.pixel (r, 3, toothX, toothY), g.pixel (r, 0, toothX, toothY));

    // Pressed darkens the pill.
    EXPECT_LT (brightness (g.pixel (r, 2, 6, 20)), brightness (g.pixel (r, 1, 6, 20)));
}

TEST_F (WidgetsGalleryTest, SplitterHandleOnlyWhileHovered)
{
    const auto& g = gallery();
    const int r = rows().splitter;
    // Alpha 0x59 is 89 / 255, about 0.35, and the blend with the background gives the opaque
    // colour that the sheet should hold.
    const auto handle = over (juce::Colour (0x59DC73F2u), Palette::background);

    // Vertical: 2 px wide, 0.3 x 60 = 18 px tall, centred (x 3..4, y 21..38).
    EXPECT_TRUE (near (g.pixel (r, 0, 3, 30), handle, 3));
    EXPECT_TRUE (near (g.pixel (r, 0, 4, 30), handle, 3));
    // The handle starts at (60 - 18) / 2 = row 21. Row 23 is two rows inside that end, and rows 19
    // and 40 below are two rows outside either end.
    EXPECT_TRUE (near (g.pixel (r, 0, 4, 23), handle, 3));
    EXPECT_TRUE (near (g.pixel (r, 0, 2, 30), Palette::background, 1));
    EXPECT_TRUE (near (g.pixel (r, 0, 5, 30), Palette::background, 1));
    EXPECT_TRUE (near (g.pixel (r, 0, 4, 19), Palette::background, 1));
    EXPECT_TRUE (near (g.pixel (r, 0, 4, 40), Palette::background, 1));

    // Horizontal: the same turned through a right angle.
    EXPECT_TRUE (near (g.pixel (r, 1, 30, 3), handle, 3));
    EXPECT_TRUE (near (g.pixel (r, 1, 30, 4), handle, 3));
    // Row 2 is just above the 2 px band on rows 3 and 4, and column 19 just before the handle's
    // first column, 21.
    EXPECT_TRUE (near (g.pixel (r, 1, 30, 2), Palette::background, 1));
    EXPECT_TRUE (near (g.pixel (r, 1, 19, 4), Palette::background, 1));

    // A bar without the mouse paints nothing.
    EXPECT_TRUE (cellIsBackground (g, r, 2, { 0, 0, 8, 60 }));
}

TEST_F (WidgetsGalleryTest, PanelBackgroundGradientRimAndHighlight)
{
    const auto& g = gallery();
    const int r = rows().panel;

    // The radial gradient: its centre colour near (0.3 w, top), the edge colour 360 px away.
    EXPECT_TRUE (near (g.pixel (r, 0, 156, 3), juce::Colour (0xFF0B0D12u), 1));
    // On the 520 px panel the centre lies at 0.3 x 520 = 156. From there to (515, 40) is about 361
    // px, just beyond the 360 px at which the gradient reaches its edge colour.
    EXPECT_TRUE (near (g.pixel (r, 0, 515, 40), juce::Colour (0xFF040507u), 1));
    // Both points share row 40, about 40 px and 247 px from the centre, so only the distance can
    // make the difference.
    EXPECT_GT (brightness (g.pixel (r, 0, 156, 40)), brightness (g.pixel (r, 0, 400, 40)));

    // Rim (white at 0.04) on row 0 and the highlight (white at 0.05) on row 1.
    const auto inside = g.pixel (r, 0, 156, 2);
    // Row 2 is the nearest row free of both lines, so it stands in for the fill beneath them: the
    // gradient hardly changes over two rows. Alpha 0x0D is 13 / 255, about 0.05, and 0x0A is 10 /
    // 255, about 0.04.
    EXPECT_TRUE (near (g.pixel (r, 0, 156, 1), over (juce::Colour (0x0DFFFFFFu), inside), 2));
    EXPECT_TRUE (near (g.pixel (r, 0, 156, 0), over (juce::Colour (0x0AFFFFFFu), inside), 2));
    // The lower rim is row 79 of 80. Its fill is read at row 77, two rows further in, as it is at
    // the top.
    EXPECT_TRUE (near (g.pixel (r, 0, 300, 79), over (juce::Colour (0x0AFFFFFFu), g.pixel (r, 0, 300, 77)), 2));

    // Rounded corners leave the gallery background.
    EXPECT_TRUE (near (g.pixel (r, 0, 0, 0), Palette::background, 1));

    // No highlight on a panel 16 px wide; one pixel of it on 17 px.
    EXPECT_TRUE (near (g.pixel (r, 1, 8, 1), g.pixel (r, 1, 8, 2), 1));
    // The highlight stops 8 px short of each side, so 16 - 2 x 8 leaves nothing and 17 - 2 x 8
    // leaves one pixel, at x = 8.
    EXPECT_GT (brightness (g.pixel (r, 2, 8, 1)), brightness (g.pixel (r, 2, 8, 2)) + 6);
}

TEST_F (WidgetsGalleryTest, PanelTitleMarkTextAndRule)
{
    const auto& g = gallery();
    const int r = rows().title;
    // The area and right limit repeat those of the first title cell; with other values the layout
    // would not describe what was painted.
    const auto layout = titleLayout (panelTitles[0], { 0, 0, 300, 24 }, 290);

    // Mark: a 14 px circle, light just above its centre, the accent towards its rim, a glow around it.
    EXPECT_TRUE (near (g.pixel (r, 0, 7, 10), Palette::accentSoft, 12));
    // The mark is centred at (7, 12), so row 10 lies 2 px above the centre and row 18 lies 6 px
    // below, close to the rim at radius 7. The colour changes quickly there, hence the wide
    // tolerance.
    EXPECT_TRUE (near (g.pixel (r, 0, 7, 18), Palette::accent, 24));
    const auto glow = g.pixel (r, 0, 7, 2);
    EXPECT_GT ((int) glow.getRed() - (int) glow.getGreen(), 6);

    // Text in the title colour, inside its box.
    const auto textBox = layout.text.toNearestInt();
    // The text begins after the 14 px mark and a gap of at least 8 px.
    EXPECT_GE (layout.text.getX(), 22.0f);
    EXPECT_LE (brightestIn (g, r, 0, textBox), brightness (Palette::textDim) + 2);
    EXPECT_GE (brightestIn (g, r, 0, textBox), brightness (Palette::textDim) - 20);

    // The rule: 1 px at mid-height, the colour at 0.45 where it starts, fading towards the right limit.
    const int start = (int) std::ceil (layout.ruleStart);
    EXPECT_TRUE (near (g.pixel (r, 0, start + 1, 12), over (Palette::textDim.withAlpha (0.45f), Palette::background), 4));
    // Rows 11 and 13 must be clean background, which proves that the rule is exactly one pixel
    // thick and not smeared over two rows.
    EXPECT_TRUE (near (g.pixel (r, 0, start + 1, 11), Palette::background, 1));
    EXPECT_TRUE (near (g.pixel (r, 0, start + 1, 13), Palette::background, 1));
    EXPECT_TRUE (near (g.pixel (r, 0, 280, 12), Palette::background, 2));
    // At the right limit the match is exact, whereas 10 px before it a tolerance of 2 leaves room
    // for the last trace of the fade.
    EXPECT_TRUE (near (g.pixel (r, 0, 290, 12), Palette::background, 0));

    // Long title in a narrow row: the text is cut at the row's end, and an 8 px rule still follows.
    const auto narrow = titleLayout (panelTitles[1], { 0, 0, 70, 24 }, 40);
    EXPECT_FLOAT_EQ (narrow.ruleStart, 70.0f);
    // The right limit of 40 lies before the start of the rule, so the minimum length decides: 70 +
    // 8 = 78.
    EXPECT_FLOAT_EQ (narrow.ruleEnd, 78.0f);
    EXPECT_GT (brightness (g.pixel (r, 1, 71, 12)), brightness (Palette::background) + 15);
    EXPECT_TRUE (near (g.pixel (r, 1, 79, 12), Palette::background, 0));
    // The area to the right of the 70 px row, down to row 10, stays above the rule on row 12, so a
    // pixel here could come only from text running over the end.
    EXPECT_TRUE (cellIsBackground (g, r, 1, { 70, 0, 50, 11 }));
    // The box from 22 to 70 is all that the long title has, and the brightness shows that it is
    // still drawn there, cut short but not dropped.
    EXPECT_GE (brightestIn (g, r, 1, { 22, 0, 48, 24 }), brightness (Palette::textDim) - 3);

    // In a 10 px row the mark is a 10 px circle: (3, 5) is inside it, (1, 5) only in its glow.
    EXPECT_GT (brightness (g.pixel (r, 2, 3, 5)), 0xB0);
    EXPECT_LT (brightness (g.pixel (r, 2, 1, 5)), brightness (g.pixel (r, 2, 3, 5)) - 60);
}

TEST_F (WidgetsGalleryTest, ShadowIsASoftGlowOfTheRadius)
{
    const auto& g = gallery();
    const int r = rows().shadow;

    // The shape spans 15 to 25 both ways, so (20, 20) is its middle, where the accent tint has to
    // be plain to see.
    EXPECT_GT ((int) g.pixel (r, 0, 20, 20).getRed() - (int) g.pixel (r, 0, 20, 20).getGreen(), 30);
    EXPECT_TRUE (near (g.pixel (r, 0, 1, 1), Palette::background, 1));

    // A larger radius spreads further from the ellipse.
    EXPECT_GT (brightness (g.pixel (r, 0, 20, 9)), brightness (g.pixel (r, 1, 20, 9)) + 3);
    // Row 5 is 10 px above the shape, five times the radius of 2, so no glow may be left. Row 9,
    // compared above, is 6 px away: within a radius of 8 but well outside a radius of 2.
    EXPECT_TRUE (near (g.pixel (r, 1, 20, 5), Palette::background, 1));
}

TEST_F (WidgetsGalleryTest, ColourStripsShowTheirMaps)
{
    const auto& g = gallery();

    for (int m = 0; m < 6; ++m)
    {
        // Three maps to a row: map 4 gives row 4 / 3 = 1 after the first and cell 4 % 3 = 1. The
        // comparison is exact because the strip was filled with the same expression, x / 255 at
        // full alpha, in whole-pixel columns.
        const int row = rows().maps + m / 3, cell = m % 3;
        for (int x : { 0, 77, 140, 191, 255 })
            EXPECT_EQ (g.pixel (row, cell, x, 6), colourMapColour ((float) x / 255.0f, m, 1.0f)) << m << " at " << x;
    }

    // The first and last columns test the two ends of the range, and column 128 a blended colour
    // just past the middle.
    for (int x : { 0, 128, 255 })
        EXPECT_EQ (g.pixel (rows().spectral, 0, x, 6), spectralColour ((float) x / 255.0f, 1.0f)) << x;
}

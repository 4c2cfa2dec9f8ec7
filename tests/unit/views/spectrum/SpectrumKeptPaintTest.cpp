// The spectrum keeps its curves and their stroked outlines between paints. A view painted
// after every frame through a run of changes must show what a new view shows of the same
// state, painted once.

#include <gtest/gtest.h>

#include "tests/unit/views/spectrum/FlatSpectrumFixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
    // Applies a run of changes to one long-lived view and, after each, compares its picture pixel
    // by pixel with that of a view built on the spot. Both views read the same processor, so
    // parameters and captured samples are shared, while size and hover have to be carried over by
    // hand. The comparison relies on the fixture's settings: with the history line on, the old
    // view could show levels that the new one never saw.
    class SpectrumKeptPaintTest : public FlatSpectrumFixture
    {
    protected:
        // The seed makes each run repeatable. Samples lie within half the gain either side of
        // zero, so 0.5 gives -0.25 to 0.25 and a gain of 0 writes silence.
        void writeNoise (int seed, float gain)
        {
            juce::Random rng (seed);
            std::vector<float> samples (fftLength);
            for (auto& s : samples)
                s = gain * (rng.nextFloat() - 0.5f);
            processor.captureRing.write (samples.data(), samples.data(), fftLength);
        }

        /** The frames that bring the glides to rest, the view painted after each. */
        juce::Image settleWhilePainting()
        {
            juce::Image image;
            for (int i = 0; i < 80; ++i)
            {
                view.updateFrame();
                image = TestSupport::paintComponent (view, view.getWidth(), view.getHeight());
            }
            return image;
        }

        /** A new view of the same processor, settled and painted once. */
        juce::Image freshPicture (float hoverX)
        {
            auto fresh = std::make_unique<SpectrumComponent> (processor);
            fresh->setBounds (view.getLocalBounds());
            for (int i = 0; i < 80; ++i)
                fresh->updateFrame();
            // Hovering comes after the frames, the same order as in the test for the long-lived
            // view. A negative position means no hover.
            if (hoverX >= 0.0f)
                hover (*fresh, hoverX);
            return TestSupport::paintComponent (*fresh, fresh->getWidth(), fresh->getHeight());
        }

        static void hover (SpectrumComponent& c, float x)
        {
            const juce::Point<float> p (x, 100.0f);
            const auto now = juce::Time::getCurrentTime();
            c.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {},
                                           juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                           &c, &c, now, p, now, 1, false));
        }

        static int differingPixels (const juce::Image& a, const juce::Image& b)
        {
            // Images of different size give -1, which fails the test's comparison with 0 and keeps
            // the loops inside both images.
            if (a.getBounds() != b.getBounds())
                return -1;
            int count = 0;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
            return count;
        }
    };

    struct Change
    {
        const char* name;
        std::function<void()> apply;
        float hoverX = -1.0f;
    };
}

TEST_F (SpectrumKeptPaintTest, APaintAfterEveryFrameShowsWhatANewViewShows)
{
    // The changes add up, so their order matters. From "transform size" on, the window is 512 << 5
    // = 16384 samples and a write of 4096 replaces only its newest quarter; older noise still
    // counts, equally for both views.
    const std::vector<Change> changes {
        { "noise", [this] { writeNoise (1, 0.5f); } },
        { "other noise", [this] { writeNoise (2, 0.2f); } },
        { "tilt", [this] { set ("tilt", 4.5f); } },
        { "range", [this] { set ("specRange", 60.0f); } },
        { "focus", [this] { set ("focus", 2.0f); } },
        { "hover only", [] {}, 420.0f },
        { "size", [this] { view.setBounds (0, 0, 640, 300); } },
        { "transform size", [this] { set ("fftSize", 5.0f); } },
        { "static colour", [this] { set ("staticColor", 1.0f); } },
        { "frequency colours again, quieter", [this] { set ("staticColor", 0.0f); writeNoise (3, 0.01f); } },
        { "silence", [this] { writeNoise (4, 0.0f); } },
    };

    for (const auto& change : changes)
    {
        change.apply();
        auto kept = settleWhilePainting();
        if (change.hoverX >= 0.0f)
        {
            hover (view, change.hoverX);
            // No frame runs between the hover and this paint, so only the hover can alter the
            // picture.
            kept = TestSupport::paintComponent (view, view.getWidth(), view.getHeight());
        }
        EXPECT_EQ (differingPixels (kept, freshPicture (change.hoverX)), 0) << "after " << change.name;
        // Ends the hover before the next change, whose new view is painted without one.
        if (change.hoverX >= 0.0f)
            view.mouseExit (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                              juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &view,
                                              &view, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    }
}

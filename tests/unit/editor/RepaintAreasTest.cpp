// The areas the views ask to repaint cover every pixel that a frame changes: a picture of
// the window kept up to date only by painting the asked-for areas, frame after frame,
// equals the window painted afresh after each frame. Each view's repaint requests are
// caught by a cached-image hook of the framework (which is told of every repaint), and
// the requests are then painted into the kept picture with the editor's own paint.

#include <gtest/gtest.h>

#include "editor/KaveloAudioProcessorEditor.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{
    void setPlain (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** Catches a component's repaint requests (in its parent's coordinates) into a list
        that outlives it; it never paints. */
    struct RepaintCatcher : juce::CachedComponentImage
    {
        RepaintCatcher (juce::Component& c, std::shared_ptr<std::vector<juce::Rectangle<int>>> list)
            : component (c), areas (std::move (list)) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { areas->push_back (component.getBounds()); return false; }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas->push_back ((area + component.getPosition()).getIntersection (component.getBounds()));
            return false;
        }
        void releaseResources() override {}

        juce::Component& component;
        std::shared_ptr<std::vector<juce::Rectangle<int>>> areas;
    };

    /** Pixels that differ between two ARGB images of one size, and where they lie. */
    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int>& where)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
        int n = 0;
        for (int y = 0; y < da.height; ++y)
        {
            const auto* ra = reinterpret_cast<const juce::uint32*> (da.getLinePointer (y));
            const auto* rb = reinterpret_cast<const juce::uint32*> (db.getLinePointer (y));
            if (std::equal (ra, ra + da.width, rb))
                continue;
            for (int x = 0; x < da.width; ++x)
                if (ra[x] != rb[x])
                    where = n++ == 0 ? juce::Rectangle<int> (x, y, 1, 1) : where.getUnion ({ x, y, 1, 1 });
        }
        return n;
    }
}

// Noise, then silence as the views settle, then a tone, in each layout: after every pass
// the kept picture equals a fresh paint, pixel for pixel.
TEST (RepaintAreas, AskedForAreasCoverEveryChange)
{
    const std::vector<std::vector<std::pair<const char*, float>>> layouts {
        {},
        { { "spectrogram", 1.0f }, { "sgSplit", 1.0f }, { "specPiano", 1.0f }, { "scopeMs", 20.0f },
          { "gonioMode", 0.0f }, { "scopePeakHist", 1.0f } },
        { { "spectrogram", 1.0f }, { "gonioMode", 2.0f }, { "specBands", 64.0f }, { "scopeMs", 50.0f } },
    };

    for (size_t l = 0; l < layouts.size(); ++l)
    {
        SCOPED_TRACE ("layout " + std::to_string (l));
        KaveloAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        for (const auto& [id, value] : layouts[l])
            setPlain (processor, id, value);

        KaveloAudioProcessorEditor editor (processor);
        editor.setSize (1200, 660);
        double now = 1000.0;
        editor.refreshClock = [&now] { return now; };
        editor.spectrumView.spectrogramClock = [&now] { return now; };
        editor.spectrogramView.spectrogramClock = [&now] { return now; };

        juce::Component* views[] = { &editor.spectrumView, &editor.spectrogramView, &editor.scopeView,
                                     &editor.gonioView, &editor.meterView };
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        juce::Random rng (9);
        long n = 0;

        const auto pass = [&] (int kind)   // 0 noise, 1 silence, 2 a 440 Hz tone
        {
            for (int b = 0; b < 2; ++b)
            {
                for (int s = 0; s < 512; ++s, ++n)
                {
                    const float x = kind == 0 ? 0.6f * (rng.nextFloat() - 0.5f)
                                  : kind == 1 ? 0.0f
                                              : 0.4f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) n / 48000.0);
                    block.setSample (0, s, x);
                    block.setSample (1, s, kind == 2 ? 0.5f * x : x);
                }
                processor.processBlock (block, midi);
            }
            now += 10.0;
            editor.refreshFrame();
        };

        for (int i = 0; i < 3; ++i)
            pass (0);
        auto kept = TestSupport::paintComponent (editor, 1200, 660);

        const int schedule[][2] = { { 0, 20 }, { 1, 80 }, { 2, 30 }, { 0, 6 } };
        int frame = 0;
        for (const auto& [kind, count] : schedule)
        {
            for (int i = 0; i < count; ++i, ++frame)
            {
                auto asked = std::make_shared<std::vector<juce::Rectangle<int>>>();
                for (auto* v : views)
                    v->setCachedComponentImage (new RepaintCatcher (*v, asked));
                asked->clear();   // the framework repaints a component whose cached image is set
                pass (kind);
                for (auto* v : views)
                    v->setCachedComponentImage (nullptr);

                for (const auto& area : *asked)
                {

                    if (area.isEmpty())
                        continue;
                    juce::Graphics g (kept);
                    g.reduceClipRegion (area);
                    editor.paintEntireComponent (g, true);
                }

                const auto fresh = TestSupport::paintComponent (editor, 1200, 660);
                juce::Rectangle<int> where;
                const int stale = differingPixels (kept, fresh, where);
                if (stale > 0)
                {
                    TestSupport::saveImage (kept, "repaint-areas-kept", true);
                    TestSupport::saveImage (fresh, "repaint-areas-fresh", true);
                }
                ASSERT_EQ (stale, 0) << "frame " << frame << " (signal " << kind << "): stale pixels in "
                                     << where.toString();
            }
        }
    }
}

/*
 * Records where glyphs land while the software renderer draws them as usual. Two overridden
 * queries, which the framework makes before a piece of text, set startNewRun; the next glyph with
 * ink then opens a run and later glyphs extend it. takeRuns hands the runs over and empties the
 * probe, and the free functions judge them singly or in pairs.
 */
#include "tests/support/TextProbe.h"

#include <algorithm>

TextProbe::TextProbe (const juce::Image& image)
    : juce::LowLevelGraphicsSoftwareRenderer (image)
{
}

bool TextProbe::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    // Graphics::drawText and drawFittedText ask this about the text's box before laying it out.
    startNewRun = true;
    return juce::LowLevelGraphicsSoftwareRenderer::clipRegionIntersects (r);
}

const juce::Font& TextProbe::getFont()
{
    // GlyphArrangement::draw reads the current font before its first glyph.
    startNewRun = true;
    return juce::LowLevelGraphicsSoftwareRenderer::getFont();
}

void TextProbe::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    auto& state = *stack;
    if (state.clip != nullptr)
    {
        const auto& font = state.font;
        juce::Path outline;
        if (auto typeface = font.getTypefacePtr())
            typeface->getOutlineForGlyph (glyphNumber, outline);

        // A space has no outline and adds no glyph; it shows up later as a gap between its
        // neighbours.
        if (! outline.isEmpty())
        {
            const float h = font.getHeight();
            // The outline is one unit high, so it is scaled to the font first, then placed by the
            // glyph's transform, then by the context's. A height of 12 with horizontal scale 1
            // enlarges it 12 times both ways.
            const auto toDevice = state.transform.getTransformWith (juce::AffineTransform::scale (h * font.getHorizontalScale(), h)
                                                                        .followedBy (transform));
            outline.applyTransform (toDevice);
            const auto ink = outline.getBounds();

            if (startNewRun || runs.empty())
            {
                // The clip is noted once, at the run's first inked glyph.
                runs.push_back ({ ink, state.clip->getClipBounds(), {} });
                startNewRun = false;
            }
            auto& run = runs.back();
            run.ink = run.glyphs.empty() ? ink : run.ink.getUnion (ink);
            run.glyphs.push_back (ink);
        }
    }

    juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
}

std::vector<TextProbe::Run> TextProbe::takeRuns (juce::Point<float> offset)
{
    // The member is emptied and the flag set again, so text drawn after this starts a run of its
    // own.
    auto taken = std::move (runs);
    runs.clear();
    startNewRun = true;
    for (auto& run : taken)
    {
        run.ink += offset;
        run.clip += offset.roundToInt();
        for (auto& g : run.glyphs)
            g += offset;
    }
    return taken;
}

float TextProbe::Run::widestGap() const
{
    auto sorted = glyphs;
    // Sorting by left edge makes neighbours adjacent whatever the drawing order. Ink at 0-5, 6-10
    // and 14-18 has gaps of 1 and 4, giving 4; fewer than two glyphs give 0.
    std::sort (sorted.begin(), sorted.end(), [] (auto& a, auto& b) { return a.getX() < b.getX(); });
    float widest = 0.0f;
    for (size_t i = 1; i < sorted.size(); ++i)
        widest = std::max (widest, sorted[i].getX() - sorted[i - 1].getRight());
    return widest;
}

juce::String textRunsClash (const TextProbe::Run& a, const TextProbe::Run& b)
{
    if (a.ink.intersects (b.ink))
        return "their ink overlaps";

    const bool sharedRows = a.ink.getY() < b.ink.getBottom() && b.ink.getY() < a.ink.getBottom();
    if (! sharedRows)
        return {};

    // One difference is negative, whichever run lies left: 10-30 against 36-50 gives 6 and -40, so
    // the gap is 6. It must exceed the needed width, as an equal gap still counts as a clash.
    const float gap = std::max (b.ink.getX() - a.ink.getRight(), a.ink.getX() - b.ink.getRight());
    const float needed = std::max ({ a.widestGap(), b.widestGap(), 2.0f });
    if (gap <= needed)
        return "only " + juce::String (gap, 1) + " px apart, where their own spaces take " + juce::String (needed, 1);
    return {};
}

juce::String textRunCut (const TextProbe::Run& run)
{
    // Ink may pass the clip by a quarter pixel: with a right edge at 100, ink ending at 100.2
    // passes and 100.3 is cut.
    const auto clip = run.clip.toFloat().expanded (0.25f);
    if (clip.contains (run.ink))
        return {};
    return "ink " + run.ink.toString() + " leaves its clip " + run.clip.toString();
}

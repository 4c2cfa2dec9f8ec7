#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** A software renderer that also notes every text it draws, for tests that check where
    labels land: each run of glyphs that one drawText (or one laid-out line of text) puts
    down, with the ink bounds of its glyphs and the clip it was drawn against, all in the
    target image's pixels. A run ends where the framework asks whether the clip meets the
    next text's box or starts laying out another line. */
class TextProbe : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Run
    {
        juce::Rectangle<float> ink;                  // the union of its glyphs' ink
        juce::Rectangle<int> clip;                   // the clip the run was drawn into
        std::vector<juce::Rectangle<float>> glyphs;  // each glyph's ink, in drawing order

        /** The widest horizontal gap between neighbouring glyphs of the run: the room a
            space takes inside a label such as "-3.0 s". */
        float widestGap() const;
    };

    explicit TextProbe (const juce::Image& image);

    bool clipRegionIntersects (const juce::Rectangle<int>& r) override;
    const juce::Font& getFont() override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override;

    /** The runs drawn so far; an offset moves them (for a part painted on its own). */
    std::vector<Run> takeRuns (juce::Point<float> offset = {});

private:
    std::vector<Run> runs;
    bool startNewRun = true;
};

/** Why two runs read as one, or one is cut: "" when they do not. Two runs clash when their
    ink overlaps, or when they share rows and the gap between them is no wider than the
    widest gap inside either (or 2 px); a run is cut when its ink leaves its clip. */
juce::String textRunsClash (const TextProbe::Run& a, const TextProbe::Run& b);
juce::String textRunCut (const TextProbe::Run& run);

#include <gtest/gtest.h>

#include "editor/KaveloAudioProcessorEditor.h"
#include "tests/support/TestSupport.h"
#include "views/spectrogram/SpectrogramAxis.h"
#include "views/spectrogram/SpectrogramFrequencies.h"

#include <cmath>
#include <vector>

namespace
{
    int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }
}

// The whole window in SPLIT at 1200 x 660 after 300 frames of a 1 kHz tone: the spectrogram
// panel shows a bright band at the 1 kHz row (57 % up on the Log scale) across its picture,
// and the rows far from it stay dark.
TEST (SpectrogramEditor, SplitShowsTheToneAsABand)
{
    KaveloAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    for (const char* id : { "spectrogram", "sgSplit" })
        processor.parameters.getParameter (id)->setValueNotifyingHost (1.0f);

    KaveloAudioProcessorEditor editor (processor);
    editor.setSize (1200, 660);
    double now = 1000.0;
    editor.refreshClock = [&now] { return now; };
    editor.spectrogramView.spectrogramClock = [&now] { return now; };

    // The tone fills the analysed span first, then 480 samples (10 ms) arrive per frame,
    // as at 100 frames per second.
    long sample = 0;
    const auto feed = [&processor, &sample] (int count)
    {
        std::vector<float> block ((size_t) count);
        for (auto& s : block)
            s = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) sample++ / 48000.0);
        processor.captureRing.write (block.data(), block.data(), count);
    };
    feed (32768);
    for (int frame = 0; frame < 300; ++frame)
    {
        feed (480);
        now += 10.0;
        editor.refreshFrame();
    }

    ASSERT_TRUE (editor.spectrogramView.isVisible());
    ASSERT_FALSE (editor.spectrumView.isSpectrogramShown());
    const auto image = TestSupport::paintComponent (editor, 1200, 660);
    TestSupport::saveImage (image, "editor-split-spectrogram-1k.png", true);

    const auto bounds = editor.spectrogramView.getBounds();
    const auto area = spectrogramAreaFor (bounds.getWidth(), bounds.getHeight()) + bounds.getPosition();
    const float t = spectrogramPositionOf (1000.0f, 0, 20.0f, 20000.0f);
    EXPECT_NEAR (t, 0.57f, 0.01f);
    const int row = area.getY() + juce::roundToInt ((float) (area.getHeight() - 1) * (1.0f - t));

    // Columns written in the 300 frames (the newest at the right), clear of the dashed lines.
    const int firstColumn = area.getRight() - juce::jmin (300, area.getWidth());
    int bright = 0, dark = 0, columns = 0;
    for (int x = firstColumn + 3; x < area.getRight(); x += 7)
    {
        ++columns;
        bright += brightness (image.getPixelAt (x, row)) > 450 ? 1 : 0;
        dark += brightness (image.getPixelAt (x, row - 40)) < 40 && brightness (image.getPixelAt (x, row + 40)) < 40 ? 1 : 0;
    }
    EXPECT_GT (columns, 20);
    EXPECT_EQ (bright, columns);
    EXPECT_EQ (dark, columns);
}

// The spectrogram role's per-frame step: the newest samples analysed at three sizes and
// one pixel column written into the picture.

#include "views/spectrum/SpectrumComponent.h"

#include "engine/KaveloAudioProcessor.h"
#include "views/shared/SignalRules.h"
#include "views/spectrogram/SpectrogramAxis.h"
#include "views/spectrogram/SpectrogramCell.h"
#include "views/spectrogram/SpectrogramFrequencies.h"

void SpectrumComponent::prepareSpectrogram()
{
    analyser.prepare (48000.0);
    // readLatest is given bare pointers and a count of blockSize, so these buffers must have that
    // length before the first update.
    for (auto* v : { &spectrogramLeft, &spectrogramRight, &spectrogramMono })
        v->assign ((size_t) MultiResolutionAnalyser::blockSize, 0.0f);

    // Kept in the order of spectrogramAxisFrequencies, as drawSpectrogramAxis looks a label up by
    // the same index.
    for (float hz : spectrogramAxisFrequencies)
        spectrogramAxisLabels.add (spectrogramAxisLabel (hz));
}

bool SpectrumComponent::updateSpectrogram (int channelMode)
{
    // Read before the freeze test, so the axis still follows a change of scale while the picture
    // stands still.
    spectrogramScale = (int) read (sgScaleParam);
    spectrogramColourMap = (int) read (sgColourParam);
    spectrogramFloorDb = read (sgFloorParam);
    spectrogramBias = read (sgBiasParam);

    // Frozen: no samples are read and the picture stands still.
    if (read (sgFreezeParam) > 0.5f)
        return false;

    const int n = MultiResolutionAnalyser::blockSize;
    processor.captureRing.readLatest (spectrogramLeft.data(), spectrogramRight.data(), n, 0);
    for (int i = 0; i < n; ++i)
        spectrogramMono[(size_t) i] = mixForChannelMode (channelMode, spectrogramLeft[(size_t) i],
                                                         spectrogramRight[(size_t) i]);

    // The rate the component keeps is the last finite, positive one.
    analyser.analyse (spectrogramMono.data(), sampleRate);
    return updateSpectrogramColumn (spectrogramAreaFor (getWidth(), getHeight()));
}

bool SpectrumComponent::updateSpectrogramColumn (juce::Rectangle<int> area)
{
    const int w = area.getWidth(), h = area.getHeight();
    if (w < 1 || h < 1)
        return false;

    const bool fresh = spectrogramImage.prepare (w, h);
    // Only reached when a column is about to be written, so the mean measures columns and not
    // calls.
    columnInterval.columnAt (spectrogramClock());

    SpectrogramCellShape shape;
    shape.tiltDbPerOct = glides.tiltDbPerOct;
    shape.bias = spectrogramBias;
    shape.floorDb = spectrogramFloorDb;

    // addColumn stands first so that the column is written even when fresh is true. fresh is still
    // needed: a new picture counts as w equal columns, so a first column in the background colour
    // makes addColumn return false although the cleared picture has yet to be shown.
    return spectrogramImage.addColumn ([&] (int y)
    {
        const float t = spectrogramRowPosition (y, h);
        const float hz = spectrogramFrequencyAt (t, spectrogramScale, glides.lowHz, glides.highHz);
        const float v = shape.valueOf (spectrogramCellLevel (analyser, hz), hz, t);
        return spectrogramCellColour (v, spectrogramColourMap);
    }) || fresh;
}

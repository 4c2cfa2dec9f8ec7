// The spectrum view's side of the reference curve: capture, clear, file drop, and the
// per-frame offset and drawing, which the reference overlay does on the view's levels.
#include "views/spectrum/SpectrumComponent.h"

#include "views/reference/ReferenceRules.h"

LiveSpectrum SpectrumComponent::liveSpectrum() const noexcept
{
    LiveSpectrum live;
    live.levelsDb = smoothedDb.data();
    live.binCount = binCount;
    live.fftLength = fftLength;
    live.sampleRate = sampleRate;
    return live;
}

void SpectrumComponent::captureReference()
{
    reference.capture ([this] (float hz) { return levelAtFrequency (hz); });
    repaint();
}

void SpectrumComponent::clearReference()
{
    reference.clear();
    repaint();
}

bool SpectrumComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& path : files)
        if (isReferenceFilePath (path))
            return true;
    return false;
}

void SpectrumComponent::filesDropped (const juce::StringArray& files, int, int)
{
    if (reference.loadDroppedFiles (files))
        repaint();
}

void SpectrumComponent::updateReferenceOffset()
{
    reference.updateOffset (liveSpectrum(), glides.floorDb);
}

void SpectrumComponent::drawReferenceCurve (juce::Graphics& g, const SpectrumMapping& m)
{
    reference.draw (g, m, liveSpectrum(), glides.tiltDbPerOct);
}

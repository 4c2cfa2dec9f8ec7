/*
 * Holds the factory presets as one constant table and serves it whole, by name, or as the row
 * whose layout is the starting point. A row need not mention every parameter:
 * PresetStore::applyFactoryPreset first returns parameters to their defaults, then makes the row's
 * settings from first to last. The table is not changed once built, so the references and pointers
 * handed out stay valid while the program runs.
 */
#include "engine/presets/FactoryPresets.h"

namespace FactoryPresets
{
    // Built on the first call and shared by later ones. The four numbers closing a row are
    // uiFracSpec, uiFracScope, uiFracSg and uiMeterW, so "Mastering" gives 0.68, 0.62, 0.5 and
    // 340. PresetStore::applyFactoryPreset stores them without clamping, so a new row must itself
    // keep to the ranges of PresetStore::setLayout. An id that the parameter tree does not know is
    // skipped there silently, so a mistyped id simply has no effect.
    const std::vector<FactoryPreset>& all()
    {
        // Choice indices: fftSize 4 "8192", 6 "32768"; specRefFactory 1 "Pink", 2 "Natural",
        // 3 "Master"; gonioMode 0 "Lissajous", 1 "Polar Sample", 2 "Polar Level"; gonioDetect
        // 1 "RMS"; meterScale 1 "K-20", 2 "K-14"; loudTarget 1 "Spotify", 3 "Apple Music",
        // 7 "Club / DJ", 8 "EBU R128"; scopeColorMode 0 "Static", 1 "Multi-Band", 2 "Color Map";
        // scopeColorMap 3 "Fire"; sgScale 2 "Mel"; sgColour 1 "Magma"; focus 1 "Low".
        static const std::vector<FactoryPreset> presets {
            { "Default", {}, 0.56f, 0.6f, 0.5f, 264 },
            { "Mix Bus",
              { { "tilt", 3 }, { "specSmooth", 0.35f }, { "specRefFactory", 1 }, { "specPiano", 1 },
                { "scopeMs", 3000 }, { "gonioMode", 1 } },
              0.6f, 0.6f, 0.5f, 264 },
            { "Mastering",
              { { "fftSize", 6 }, { "specSmooth", 0.45f }, { "tilt", 4.5f }, { "specRefFactory", 3 },
                { "specRange", 96 }, { "meterScale", 2 }, { "meterSpeed", 0.85f }, { "vuRef", -14 },
                { "scopeMs", 5000 }, { "scopePeakHist", 1 }, { "gonioMode", 0 }, { "gonioPersist", 0.7f },
                { "gonioGain", 1.2f } },
              0.68f, 0.62f, 0.5f, 340 },
            { "Streaming",
              { { "loudTarget", 1 }, { "specSmooth", 0.3f }, { "tilt", 3 }, { "specRange", 96 },
                { "specRefFactory", 2 }, { "meterSpeed", 0.65f }, { "scopeMs", 3000 }, { "gonioMode", 1 } },
              0.58f, 0.6f, 0.5f, 320 },
            { "Broadcast",
              { { "loudTarget", 8 }, { "meterScale", 1 }, { "meterSpeed", 0.85f }, { "vuRef", -20 },
                { "specSmooth", 0.45f }, { "tilt", 3 }, { "scopeMs", 5000 }, { "scopeColorMode", 0 },
                { "gonioMode", 2 }, { "gonioDetect", 1 }, { "gonioGain", 1.5f } },
              0.36f, 0.45f, 0.5f, 420 },
            { "Tracking",
              { { "specBands", 128 }, { "specSmooth", 0.1f }, { "specHistory", 0 }, { "meterSpeed", 0.1f },
                { "vuRef", -18 }, { "scopeMs", 120 }, { "scopeColorMode", 0 }, { "scopeMirror", 1 },
                { "gonioMode", 0 }, { "gonioPersist", 0.35f }, { "gonioGain", 1.4f } },
              0.34f, 0.72f, 0.5f, 400 },
            { "Vocal",
              { { "specPiano", 1 }, { "fftSize", 6 }, { "specSmooth", 0.15f }, { "tilt", 1 }, { "specRange", 78 },
                { "scopeMs", 60 }, { "loudTarget", 3 }, { "gonioMode", 1 } },
              0.7f, 0.58f, 0.5f, 264 },
            { "Low End",
              { { "focus", 1 }, { "fftSize", 6 }, { "tilt", 0 }, { "specRange", 78 }, { "specSmooth", 0.4f },
                { "gonioMode", 2 }, { "gonioDetect", 1 }, { "gonioGain", 1.6f }, { "scopeMs", 800 }, { "vuRef", -18 } },
              0.7f, 0.55f, 0.5f, 264 },
            { "Phase / Stereo",
              { { "gonioMode", 0 }, { "gonioPersist", 0.85f }, { "gonioDotSize", 2 }, { "gonioGain", 1.6f },
                { "gonioGuides", 1 }, { "scopeColorMode", 1 }, { "scopeMs", 500 } },
              0.32f, 0.3f, 0.5f, 240 },
            { "Sound Design",
              { { "spectrogram", 1 }, { "sgSplit", 1 }, { "sgScale", 2 }, { "sgColour", 1 }, { "sgFloor", -110 },
                { "sgBias", 0.25f }, { "fftSize", 4 }, { "specSmooth", 0.1f }, { "scopeMs", 200 },
                { "scopeColorMode", 2 }, { "scopeColorMap", 3 }, { "scopeBright", 2.2f }, { "gonioMode", 2 },
                { "gonioPersist", 0.85f }, { "gonioGain", 1.5f } },
              0.66f, 0.6f, 0.35f, 240 },
            { "DJ / Club",
              { { "loudTarget", 7 }, { "specBands", 96 }, { "tilt", 3.5f }, { "scopeMs", 4000 }, { "scopePeakHist", 1 },
                { "scopeBright", 2.4f }, { "gonioMode", 0 }, { "gonioPersist", 0.8f }, { "gonioDotSize", 1 },
                { "gonioGain", 1.2f }, { "meterSpeed", 0.35f } },
              0.48f, 0.7f, 0.5f, 240 },
        };
        return presets;
    }

    // Null is an ordinary answer here, for instance for a name that differs only in case. The
    // pointer leads into the static table, so the caller must not delete it.
    const FactoryPreset* find (const juce::String& name)
    {
        for (const auto& p : all())
            if (name == p.name)
                return &p;
        return nullptr;
    }

    // Depends on "Default" being the first row: putting another row on top would change the layout
    // that applyFactoryPreset stores before it looks the name up.
    const FactoryPreset& resetLayout()
    {
        return all().front();
    }
}

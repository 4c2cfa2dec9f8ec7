/*
 * Builds the full set of host parameters: one AudioProcessorValueTreeState layout, filled in
 * sequence through small helpers for float, switch and choice parameters. Each entry ties a string
 * id to a display name, a range or list of choices, and a default in the parameter's own units.
 * The processor and its saved state find parameters by these ids, so renaming one detaches the
 * values already saved under it. Choices are held as indexes, which makes the order of each list
 * part of the saved format too.
 */
#include "engine/KaveloAudioProcessor.h"

#include <cmath>

namespace
{
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    // The 1 is JUCE's version hint, which Audio Unit builds use to order parameters. A parameter
    // added in a later release takes a higher hint, so that the existing ones keep their places in
    // hosts.
    juce::ParameterID pid (const char* id) { return { id, 1 }; }

    // The default is a plain value, not a 0..1 position. A skew of 1 is linear; one below 1 gives
    // the low end of the range more of the control's travel.
    void addFloat (Layout& layout, const char* id, const char* name,
                   float start, float end, float step, float def, float skew = 1.0f)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            pid (id), name, juce::NormalisableRange<float> (start, end, step, skew), def));
    }

    void addBool (Layout& layout, const char* id, const char* name, bool def)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (pid (id), name, def));
    }

    // The default is an index into choices, counted from 0, so inserting an entry before it
    // changes which choice is the default.
    void addChoice (Layout& layout, const char* id, const char* name, juce::StringArray choices, int def)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (pid (id), name, choices, def));
    }

    // Shared by "sgColour" and "scopeColorMap". Both keep an index, so a new map belongs at the
    // end: one put in front of "Magma" would turn a saved 1 into a different map.
    const juce::StringArray colourMaps { "Classic", "Magma", "Ice", "Fire", "Aurora", "Mono" };
}

juce::AudioProcessorValueTreeState::ParameterLayout KaveloAudioProcessor::createParameterLayout()
{
    Layout layout;

    // 500 ms at the centre of 10..5000 ms; 1 at the centre of 0.25..4.
    const float scopeMsSkew = (float) (std::log (0.5) / std::log (490.0 / 4990.0));
    // JUCE places a value at ((value - start) / (end - start)) ^ skew, so the skew is log 0.5 /
    // log of the centre's proportion. Here 1 lies at 0.75 / 3.75 = 0.2 of the range, giving about
    // 0.43; the scope time's 490 / 4990 gives about 0.30. The proportions are typed in by hand and
    // must be worked out again when a range changes.
    const float unitCentreSkew = (float) (std::log (0.5) / std::log (0.2));

    // Index 5 selects 16384; the sizes double from 512, so index n means 512 * 2^n.
    addChoice (layout, "fftSize", "FFT Size", { "512", "1024", "2048", "4096", "8192", "16384", "32768" }, 5);
    addFloat (layout, "tilt", "Tilt", 0.0f, 6.0f, 0.1f, 2.0f);
    addFloat (layout, "specSmooth", "Smoothing", 0.0f, 0.95f, 0.01f, 0.3f);
    // Steps of 6 give 15 values, and the default of 90 is the middle one, seven steps above 48.
    addFloat (layout, "specRange", "Spectrum Range", 48.0f, 132.0f, 6.0f, 90.0f);
    layout.add (std::make_unique<juce::AudioParameterInt> (pid ("specBands"), "Bands", 0, 320, 0));
    addBool (layout, "specFreqColor", "Spectrum Freq Colour", true);
    addBool (layout, "specHistory", "Spectrum History", true);
    addBool (layout, "specPiano", "Spectrum Piano", false);
    addChoice (layout, "specRefFactory", "Reference Curve", { "Off", "Pink", "Natural", "Master" }, 0);
    addBool (layout, "specRefDiff", "Reference Difference", false);
    addBool (layout, "specRefMatch", "Reference Loudness Match", true);
    addBool (layout, "spectrogram", "Spectrogram", false);
    addChoice (layout, "sgScale", "Spectrogram Scale", { "Log", "Linear", "Mel" }, 0);
    addChoice (layout, "sgColour", "Spectrogram Colour", colourMaps, 0);
    addFloat (layout, "sgFloor", "Spectrogram Floor", -120.0f, -40.0f, 1.0f, -100.0f);
    addFloat (layout, "sgBias", "Spectrogram Bias", -1.0f, 1.0f, 0.01f, 0.0f);
    addBool (layout, "sgFreeze", "Spectrogram Freeze", false);
    addBool (layout, "sgSplit", "Spectrogram Split View", false);
    // With the skew, the default of 3000 ms sits at about 0.86 of the travel instead of the 0.60 a
    // linear range would give.
    addFloat (layout, "scopeMs", "Scope Time", 10.0f, 5000.0f, 1.0f, 3000.0f, scopeMsSkew);
    addBool (layout, "scopeFree", "Scope Free Run", false);
    addBool (layout, "scopeFreeze", "Scope Freeze", false);
    // unitCentreSkew holds for the range 0.25..4 alone; "scopeBright" below has the same limits
    // and can share it.
    addFloat (layout, "scopeZoom", "Scope Zoom", 0.25f, 4.0f, 0.01f, 1.0f, unitCentreSkew);
    addChoice (layout, "scopeColorMode", "Scope Colour", { "Static", "Multi-Band", "Color Map", "Spectral" }, 3);
    addChoice (layout, "scopeColorMap", "Scope Map", colourMaps, 0);
    addFloat (layout, "scopeBright", "Scope Brightness", 0.25f, 4.0f, 0.01f, 1.6f, unitCentreSkew);
    addFloat (layout, "scopeAntiFlicker", "Scope Anti-Flicker", 0.0f, 1.0f, 0.01f, 0.35f);
    addBool (layout, "scopeMirror", "Scope Mirror", true);
    addBool (layout, "scopePeakHist", "Scope Peak History", false);
    addFloat (layout, "gonioGain", "Gonio Gain", 0.5f, 3.0f, 0.1f, 0.5f);
    addChoice (layout, "gonioMode", "Gonio Mode", { "Lissajous", "Polar Sample", "Polar Level" }, 1);
    addBool (layout, "gonioGuides", "Gonio Guides", true);
    addBool (layout, "gonioNormalize", "Gonio Normalize", false);
    addFloat (layout, "gonioPersist", "Gonio Persistence", 0.0f, 1.0f, 0.01f, 0.55f);
    addChoice (layout, "gonioDetect", "Gonio Detection", { "Peak", "RMS", "Envelope" }, 0);
    addFloat (layout, "gonioDotSize", "Gonio Dot Size", 0.5f, 4.0f, 0.5f, 0.5f);
    addChoice (layout, "channelMode", "Channel", { "Stereo", "Mid", "Side", "Left", "Right" }, 0);
    addChoice (layout, "focus", "Focus", { "Full", "Low", "Mid", "High" }, 0);
    addChoice (layout, "loudTarget", "Loudness Target",
               { "Off", "Spotify", "YouTube", "Apple Music", "Tidal", "Amazon", "Deezer", "Club / DJ", "EBU R128", "ATSC A/85" }, 0);
    addFloat (layout, "meterSpeed", "Meter Speed", 0.0f, 1.0f, 0.01f, 0.5f);
    addFloat (layout, "vuRef", "VU Reference", -24.0f, -6.0f, 1.0f, -6.0f);
    addChoice (layout, "meterScale", "Meter Scale", { "Normal", "K-20", "K-14", "K-12" }, 0);
    addFloat (layout, "inputGain", "Input Gain", -6.0f, 6.0f, 0.1f, 0.0f);
    addFloat (layout, "outputGain", "Output Gain", -6.0f, 6.0f, 0.1f, 0.0f);
    addBool (layout, "dim", "Dim", false);
    addFloat (layout, "dimAmount", "Dim Amount", 3.0f, 30.0f, 0.5f, 6.0f);
    addBool (layout, "staticColor", "Static Colour", false);
    addChoice (layout, "theme", "Theme",
               { "Studio Glass", "Studio Glass", "Studio Glass", "Studio Glass", "Studio Glass" }, 4);

    return layout;
}

/*
 * Pins down what a host sees of a newly constructed processor: its parameters, initial state and
 * accepted bus layouts. The expected table is matched by position against getParameters(), so
 * moving a parameter fails just as renaming one does. The table holds only range ends and
 * defaults, so the curve between the ends is tested separately for three skewed ranges. No test
 * calls prepareToPlay, which means the values checked are those the constructor leaves behind.
 */
#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"

namespace
{
    // Range ends and default are in the parameter's own unit, not normalised. For a choice they
    // are indices: fftSize has seven entries, so it ends at 6, and its default 5 selects "16384".
    // Switches run from 0 to 1.
    struct ParamCase
    {
        const char* id;
        const char* name;
        float start, end, def;
        juce::StringArray choices;   // empty unless a choice parameter
    };

    // Shared by sgColour and scopeColorMap, whose ranges end at 5 for these six names. It must
    // stay above the table, because objects in one source file are initialised in order of
    // definition and the table copies it.
    const juce::StringArray maps { "Classic", "Magma", "Ice", "Fire", "Aurora", "Mono" };

    // Host order, names, ranges, defaults and choices of every parameter.
    const std::vector<ParamCase> expected {
        { "fftSize", "FFT Size", 0, 6, 5, { "512", "1024", "2048", "4096", "8192", "16384", "32768" } },
        { "tilt", "Tilt", 0, 6, 2, {} },
        { "specSmooth", "Smoothing", 0, 0.95f, 0.3f, {} },
        { "specRange", "Spectrum Range", 48, 132, 90, {} },
        { "specBands", "Bands", 0, 320, 0, {} },
        { "specFreqColor", "Spectrum Freq Colour", 0, 1, 1, {} },
        { "specHistory", "Spectrum History", 0, 1, 1, {} },
        { "specPiano", "Spectrum Piano", 0, 1, 0, {} },
        { "specRefFactory", "Reference Curve", 0, 3, 0, { "Off", "Pink", "Natural", "Master" } },
        { "specRefDiff", "Reference Difference", 0, 1, 0, {} },
        { "specRefMatch", "Reference Loudness Match", 0, 1, 1, {} },
        { "spectrogram", "Spectrogram", 0, 1, 0, {} },
        { "sgScale", "Spectrogram Scale", 0, 2, 0, { "Log", "Linear", "Mel" } },
        { "sgColour", "Spectrogram Colour", 0, 5, 0, maps },
        { "sgFloor", "Spectrogram Floor", -120, -40, -100, {} },
        { "sgBias", "Spectrogram Bias", -1, 1, 0, {} },
        { "sgFreeze", "Spectrogram Freeze", 0, 1, 0, {} },
        { "sgSplit", "Spectrogram Split View", 0, 1, 0, {} },
        { "scopeMs", "Scope Time", 10, 5000, 3000, {} },
        { "scopeFree", "Scope Free Run", 0, 1, 0, {} },
        { "scopeFreeze", "Scope Freeze", 0, 1, 0, {} },
        { "scopeZoom", "Scope Zoom", 0.25f, 4, 1, {} },
        { "scopeColorMode", "Scope Colour", 0, 3, 3, { "Static", "Multi-Band", "Color Map", "Spectral" } },
        { "scopeColorMap", "Scope Map", 0, 5, 0, maps },
        { "scopeBright", "Scope Brightness", 0.25f, 4, 1.6f, {} },
        { "scopeAntiFlicker", "Scope Anti-Flicker", 0, 1, 0.35f, {} },
        { "scopeMirror", "Scope Mirror", 0, 1, 1, {} },
        { "scopePeakHist", "Scope Peak History", 0, 1, 0, {} },
        { "gonioGain", "Gonio Gain", 0.5f, 3, 0.5f, {} },
        { "gonioMode", "Gonio Mode", 0, 2, 1, { "Lissajous", "Polar Sample", "Polar Level" } },
        { "gonioGuides", "Gonio Guides", 0, 1, 1, {} },
        { "gonioNormalize", "Gonio Normalize", 0, 1, 0, {} },
        { "gonioPersist", "Gonio Persistence", 0, 1, 0.55f, {} },
        { "gonioDetect", "Gonio Detection", 0, 2, 0, { "Peak", "RMS", "Envelope" } },
        { "gonioDotSize", "Gonio Dot Size", 0.5f, 4, 0.5f, {} },
        { "channelMode", "Channel", 0, 4, 0, { "Stereo", "Mid", "Side", "Left", "Right" } },
        { "focus", "Focus", 0, 3, 0, { "Full", "Low", "Mid", "High" } },
        { "loudTarget", "Loudness Target", 0, 9, 0,
          { "Off", "Spotify", "YouTube", "Apple Music", "Tidal", "Amazon", "Deezer", "Club / DJ", "EBU R128", "ATSC A/85" } },
        { "meterSpeed", "Meter Speed", 0, 1, 0.5f, {} },
        { "vuRef", "VU Reference", -24, -6, -6, {} },
        { "meterScale", "Meter Scale", 0, 3, 0, { "Normal", "K-20", "K-14", "K-12" } },
        { "inputGain", "Input Gain", -6, 6, 0, {} },
        { "outputGain", "Output Gain", -6, 6, 0, {} },
        { "dim", "Dim", 0, 1, 0, {} },
        { "dimAmount", "Dim Amount", 3, 30, 6, {} },
        { "staticColor", "Static Colour", 0, 1, 0, {} },
        { "theme", "Theme", 0, 4, 4, { "Studio Glass", "Studio Glass", "Studio Glass", "Studio Glass", "Studio Glass" } },
    };
}

TEST (ProcessorParameters, AllFortySevenInHostOrderWithNamesRangesDefaultsAndChoices)
{
    KaveloAudioProcessor p;
    const auto& params = p.getParameters();
    // Both sizes are asserted before the loop, which indexes the two lists with the same i. A new
    // parameter needs its row at the matching position, and the counts here raised.
    ASSERT_EQ (params.size(), 47);
    ASSERT_EQ (expected.size(), 47u);

    for (int i = 0; i < 47; ++i)
    {
        const auto& e = expected[(size_t) i];
        SCOPED_TRACE (e.id);
        // The base class pointer offers neither the id nor the range, hence the cast. A failure
        // ends the test instead of using a null pointer.
        auto* rp = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (rp, nullptr);
        EXPECT_EQ (rp->paramID, e.id);
        EXPECT_EQ (rp->getName (100), e.name);
        EXPECT_EQ (rp->getVersionHint(), 1);
        EXPECT_FLOAT_EQ (rp->getNormalisableRange().start, e.start);
        EXPECT_FLOAT_EQ (rp->getNormalisableRange().end, e.end);
        // The current value must start at the default, and the next check reads the default
        // itself, which JUCE stores normalised: 5 of 0 to 6 is kept as 5/6 and converted back. For
        // scopeMs the tolerance is finer than the spacing of floats near 3000, so the value must
        // be exact.
        EXPECT_NEAR (p.getParameterValue (e.id), e.def, 1e-6);
        EXPECT_NEAR (rp->convertFrom0to1 (rp->getDefaultValue()), e.def, 1e-6);

        // The other branch keeps the table honest: a row that lists choices fails if its parameter
        // is not a choice.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (rp))
            EXPECT_EQ (choice->choices, e.choices);
        else
            EXPECT_TRUE (e.choices.isEmpty());
    }
}

TEST (ProcessorParameters, SkewedRangesPutTheirCentreValuesAtHalf)
{
    KaveloAudioProcessor p;
    // A normalisedDefault of -1 means it is not checked in the loop; those two defaults follow
    // below it.
    struct Case { const char* id; float atHalf; float normalisedDefault; };
    const Case cases[] {
        { "scopeMs", 500.0f, -1 },
        { "scopeZoom", 1.0f, 0.5f },
        { "scopeBright", 1.0f, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* rp = p.parameters.getParameter (c.id);
        ASSERT_NE (rp, nullptr);
        // Half the control's travel must land on the centre value. The skew is the exponent that
        // makes this so: for scopeMs, 500 lies (500 - 10) / 4990 = 0.0982 along the range, and
        // 0.0982 to the power 0.29867 is 0.5.
        EXPECT_NEAR (rp->convertFrom0to1 (0.5f), c.atHalf, 1e-3);
        if (c.normalisedDefault >= 0)
        {
            EXPECT_NEAR (rp->getDefaultValue(), c.normalisedDefault, 1e-4);
        }
    }

    // 3000 ms and a brightness of 1.6 sit above the centre of their skewed ranges.
    EXPECT_NEAR (p.parameters.getParameter ("scopeMs")->getDefaultValue(), std::pow (2990.0 / 4990.0, 0.29867), 1e-3);
    // Here (1.6 - 0.25) / 3.75 = 0.36, and 0.36 to the power 0.43068 is about 0.644. The exponent
    // comes from the centre 1.0, which lies 0.2 along the range.
    EXPECT_NEAR (p.parameters.getParameter ("scopeBright")->getDefaultValue(), std::pow (1.35 / 3.75, 0.43068), 1e-3);
}

TEST (ProcessorParameters, FreshInstanceStateAndLayoutValues)
{
    KaveloAudioProcessor p;
    EXPECT_EQ ((int) p.parameters.state.getProperty ("stateSchema"), 2);
    EXPECT_EQ (p.parameters.state.getType().toString(), "PARAMS");
    EXPECT_EQ (p.uiW.load(), 1200);
    EXPECT_EQ (p.uiH.load(), 660);
    EXPECT_EQ (p.uiMeterW.load(), 264);
    EXPECT_FLOAT_EQ (p.uiFracSpec.load(), 0.56f);
    EXPECT_FLOAT_EQ (p.uiFracScope.load(), 0.6f);
    EXPECT_FLOAT_EQ (p.uiFracSg.load(), 0.5f);
    EXPECT_EQ (p.uiCompact.load(), 0);
    // The rate and the ring capacity already hold usable values before any prepareToPlay, so
    // analysis code can read the ring from the start.
    EXPECT_DOUBLE_EQ (p.analysisSampleRate.load(), 48000.0);
    EXPECT_EQ (p.captureRing.getCapacity(), 524288);
    EXPECT_FALSE (p.systemAudioActive.load());   // not the standalone: never captures
    EXPECT_EQ (p.getName(), "Kavelo Suite");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
}

// Input and output must have the same layout, and that must be mono or stereo. Matching alone is
// not enough, as 5.1 to 5.1 shows, and a disabled input is refused even with a stereo output.
TEST (ProcessorParameters, BusLayoutsAcceptedAndRefused)
{
    KaveloAudioProcessor p;
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    const Case cases[] {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::stereo(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // One bus goes in for each direction, because JUCE rejects a layout with a different
        // number of buses than the processor before asking about its channels. The query changes
        // nothing, so one processor serves all cases.
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

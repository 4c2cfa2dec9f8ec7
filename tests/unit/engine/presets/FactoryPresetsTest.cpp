/*
 * Checks the factory presets against one table: their names and order, the parameter and layout
 * values each one leaves behind, and what a name outside the list does. The two tests that apply a
 * preset build a fresh processor and store, scramble the state, apply by name, then read the
 * processor back. Scrambling first is what gives those checks their force: a value the store
 * forgot to set shows up as a leftover instead of passing as a default. The settings strings of
 * the table are parsed into a map from parameter id to expected value.
 */
#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "engine/presets/PresetStore.h"
#include "tests/support/TemporaryFolder.h"

#include <map>

namespace
{
    // The eleven presets as the product documents them: settings made on top of the
    // defaults, then the four layout values.
    struct Row
    {
        const char* name;
        // Values are in the parameter's own units, not 0 to 1. An id left out is expected at its
        // default, so the empty string of "Default" means no changes at all.
        const char* settings;   // "id value, id value, ..."
        float fracSpec, fracScope, fracSg;
        int meterW;
    };

    // The order counts, since the name test compares it with the store's list. Long settings are
    // adjacent literals joined by the compiler, so each piece but the last must end with its own
    // comma.
    const Row rows[] {
        { "Default", "", 0.56f, 0.6f, 0.5f, 264 },
        { "Mix Bus", "tilt 3, specSmooth 0.35, specRefFactory 1, specPiano 1, scopeMs 3000, gonioMode 1", 0.6f, 0.6f, 0.5f, 264 },
        { "Mastering", "fftSize 6, specSmooth 0.45, tilt 4.5, specRefFactory 3, specRange 96, meterScale 2, meterSpeed 0.85, "
                       "vuRef -14, scopeMs 5000, scopePeakHist 1, gonioMode 0, gonioPersist 0.7, gonioGain 1.2",
          0.68f, 0.62f, 0.5f, 340 },
        { "Streaming", "loudTarget 1, specSmooth 0.3, tilt 3, specRange 96, specRefFactory 2, meterSpeed 0.65, scopeMs 3000, "
                       "gonioMode 1",
          0.58f, 0.6f, 0.5f, 320 },
        { "Broadcast", "loudTarget 8, meterScale 1, meterSpeed 0.85, vuRef -20, specSmooth 0.45, tilt 3, scopeMs 5000, "
                       "scopeColorMode 0, gonioMode 2, gonioDetect 1, gonioGain 1.5",
          0.36f, 0.45f, 0.5f, 420 },
        { "Tracking", "specBands 128, specSmooth 0.1, specHistory 0, meterSpeed 0.1, vuRef -18, scopeMs 120, scopeColorMode 0, "
                      "scopeMirror 1, gonioMode 0, gonioPersist 0.35, gonioGain 1.4",
          0.34f, 0.72f, 0.5f, 400 },
        { "Vocal", "specPiano 1, fftSize 6, specSmooth 0.15, tilt 1, specRange 78, scopeMs 60, loudTarget 3, gonioMode 1",
          0.7f, 0.58f, 0.5f, 264 },
        { "Low End", "focus 1, fftSize 6, tilt 0, specRange 78, specSmooth 0.4, gonioMode 2, gonioDetect 1, gonioGain 1.6, "
                     "scopeMs 800, vuRef -18",
          0.7f, 0.55f, 0.5f, 264 },
        { "Phase / Stereo", "gonioMode 0, gonioPersist 0.85, gonioDotSize 2, gonioGain 1.6, gonioGuides 1, scopeColorMode 1, "
                            "scopeMs 500",
          0.32f, 0.3f, 0.5f, 240 },
        { "Sound Design", "spectrogram 1, sgSplit 1, sgScale 2, sgColour 1, sgFloor -110, sgBias 0.25, fftSize 4, specSmooth 0.1, "
                          "scopeMs 200, scopeColorMode 2, scopeColorMap 3, scopeBright 2.2, gonioMode 2, gonioPersist 0.85, "
                          "gonioGain 1.5",
          0.66f, 0.6f, 0.35f, 240 },
        { "DJ / Club", "loudTarget 7, specBands 96, tilt 3.5, scopeMs 4000, scopePeakHist 1, scopeBright 2.4, gonioMode 0, "
                       "gonioPersist 0.8, gonioDotSize 1, gonioGain 1.2, meterSpeed 0.35",
          0.48f, 0.7f, 0.5f, 240 },
    };

    // Splits at commas, then at the first space of each trimmed item: "tilt 3, specSmooth 0.35"
    // gives tilt = 3 and specSmooth = 0.35. An empty string gives an empty map, and an id written
    // twice keeps its last value.
    std::map<juce::String, float> settingsOf (const Row& row)
    {
        std::map<juce::String, float> settings;
        for (auto& item : juce::StringArray::fromTokens (row.settings, ",", {}))
            if (item.trim().isNotEmpty())
                settings[item.trim().upToFirstOccurrenceOf (" ", false, false)]
                    = item.trim().fromFirstOccurrenceOf (" ", false, false).getFloatValue();
        return settings;
    }

    // JUCE holds the default as 0 to 1; converting it allows comparison with the table's units.
    float defaultOf (const juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getDefaultValue()); }

    /** Moves every parameter away from its default, the layout values away from every
        preset's, and gives the state the properties a preset must not touch. */
    void scramble (KaveloAudioProcessor& p)
    {
        // The value sent is at least 0.4 from the normalised default: a default of 0.2 gets 0.9,
        // one of 0.5 gets 0.1.
        for (auto* ap : p.getParameters())
            ap->setValueNotifyingHost (ap->getDefaultValue() < 0.5f ? 0.9f : 0.1f);
        p.uiW = 1777;
        p.uiH = 901;
        p.uiCompact = 1;
        p.uiMeterW = 333;
        p.uiFracSpec = 0.77f;
        p.uiFracScope = 0.21f;
        p.uiFracSg = 0.79f;
        p.setStateProperty ("sysAudio", false);
        p.setStateProperty ("flatColour", (int) 0xFF123456);
    }

    // Member order matters: the store is built from the processor and the folder, so it comes last
    // and is destroyed first, while both still exist.
    struct Applied
    {
        TemporaryFolder presets;
        KaveloAudioProcessor processor;
        PresetStore store { processor, presets.folder };
    };
}

TEST (FactoryPresets, NamesInTheirFixedOrder)
{
    Applied a;
    juce::StringArray expected;
    for (const auto& row : rows)
        expected.add (row.name);
    EXPECT_EQ (a.store.getFactoryPresetNames(), expected);
}

TEST (FactoryPresets, EachSetsItsRowOnTheDefaultsAndItsLayout)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Applied a;
        auto& p = a.processor;
        scramble (p);
        // Read after the scramble, so the check below expects the scrambled theme and colour to
        // survive, not their defaults.
        const float theme = p.getParameterValue ("theme");
        const float staticColour = p.getParameterValue ("staticColor");

        a.store.applyFactoryPreset (row.name);

        const auto settings = settingsOf (row);
        // Counts the row's settings that met a parameter. A misspelt id would match none and leave
        // the count below the map's size.
        int checked = 0;
        for (auto* ap : p.getParameters())
        {
            auto* r = dynamic_cast<juce::RangedAudioParameter*> (ap);
            ASSERT_NE (r, nullptr);
            const float raw = p.getParameterValue (r->paramID);
            float expected = defaultOf (*r);
            if (r->paramID == "theme")
                expected = theme;
            else if (r->paramID == "staticColor")
                expected = staticColour;
            else if (auto s = settings.find (r->paramID); s != settings.end())
                expected = s->second, ++checked;

            // The tolerance grows with the value: 0.0001 up to 1, but 0.5 for a scopeMs of 5000,
            // which leaves room for float rounding in the range conversion.
            EXPECT_NEAR (raw, expected, 1e-4f * juce::jmax (1.0f, std::abs (expected))) << r->paramID;
        }
        EXPECT_EQ (checked, (int) settings.size());   // every id of the row is a parameter
        // Adding or removing a parameter fails here until the number is updated.
        EXPECT_EQ (p.getParameters().size(), 47);

        EXPECT_FLOAT_EQ (p.uiFracSpec.load(), row.fracSpec);
        EXPECT_FLOAT_EQ (p.uiFracScope.load(), row.fracScope);
        EXPECT_FLOAT_EQ (p.uiFracSg.load(), row.fracSg);
        EXPECT_EQ (p.uiMeterW.load(), row.meterW);

        // From here on, the scrambled values must still stand: a preset leaves window size,
        // compact mode and these two state properties alone.
        EXPECT_EQ (p.uiW.load(), 1777);
        EXPECT_EQ (p.uiH.load(), 901);
        EXPECT_EQ (p.uiCompact.load(), 1);
        EXPECT_FALSE ((bool) p.getStateProperty ("sysAudio"));
        EXPECT_EQ ((int) p.getStateProperty ("flatColour"), (int) 0xFF123456);
        EXPECT_EQ (a.store.getCurrentPresetName(), row.name);
    }
}

TEST (FactoryPresets, ANameOutsideTheListResetsEverythingAndBecomesTheName)
{
    // The first two differ from real presets only in case, so they show that names are matched
    // case-sensitively.
    for (const char* name : { "mastering", "MIX BUS", "Nothing like it" })
    {
        SCOPED_TRACE (name);
        Applied a;
        scramble (a.processor);
        const float theme = a.processor.getParameterValue ("theme");
        a.store.applyFactoryPreset (name);

        for (auto* ap : a.processor.getParameters())
        {
            auto* r = dynamic_cast<juce::RangedAudioParameter*> (ap);
            if (r->paramID != "theme" && r->paramID != "staticColor")
            {
                // Both sides are normalised here, so no conversion is needed.
                EXPECT_FLOAT_EQ (r->getValue(), r->getDefaultValue()) << r->paramID;
            }
        }
        EXPECT_EQ (a.processor.getParameterValue ("theme"), theme);
        // These four are the layout of the "Default" row.
        EXPECT_FLOAT_EQ (a.processor.uiFracSpec.load(), 0.56f);
        EXPECT_FLOAT_EQ (a.processor.uiFracScope.load(), 0.6f);
        EXPECT_FLOAT_EQ (a.processor.uiFracSg.load(), 0.5f);
        EXPECT_EQ (a.processor.uiMeterW.load(), 264);
        EXPECT_EQ (a.store.getCurrentPresetName(), name);
    }
}

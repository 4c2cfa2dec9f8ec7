// Loads the built "Kavelo Suite.vst3" through the framework's VST3 hosting, as a DAW does.
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
    struct Host : public testing::Test
    {
        static void SetUpTestSuite() { init = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        static void TearDownTestSuite() { init.reset(); }

        std::unique_ptr<juce::AudioPluginInstance> load (double rate = 48000.0, int block = 512)
        {
            juce::VST3PluginFormat format;
            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, KAVELO_VST3_BUNDLE);
            if (found.isEmpty())
                return {};

            description = *found[0];
            juce::String error;
            auto instance = format.createInstanceFromDescription (description, rate, block, error);
            EXPECT_TRUE (error.isEmpty()) << error;
            return instance;
        }

        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> init;
        juce::PluginDescription description;
    };

    juce::AudioProcessorParameter* byName (juce::AudioPluginInstance& p, const juce::String& name)
    {
        for (auto* param : p.getParameters())
            if (param->getName (100) == name)
                return param;
        return nullptr;
    }
}

TEST_F (Host, FindsThePluginWithItsNamesAndCodes)
{
    ASSERT_TRUE (juce::File (KAVELO_VST3_BUNDLE).isDirectory()) << KAVELO_VST3_BUNDLE;
    auto p = load();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (description.name, "Kavelo Suite");
    EXPECT_EQ (description.manufacturerName, "Vabrin Media");
    EXPECT_EQ (description.version, "0.24.0");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (Host, ListsItsOneProgramWithAName)
{
    // The framework's hosting shows no program list for a single program, so the list
    // is read from the component's unit information, as a host or a validator reads it.
    auto p = load();
    ASSERT_NE (p, nullptr);

    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    p->getExtensions (visitor);
    ASSERT_NE (visitor.component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (visitor.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units), Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);

    ASSERT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultTrue);
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultOk);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) name)), "Default");
    units->release();
}

TEST_F (Host, SeesTheFortySevenParametersThenTheWrappersBypass)
{
    auto p = load();
    ASSERT_NE (p, nullptr);
    const auto& params = p->getParameters();
    ASSERT_EQ (params.size(), 48);

    struct Case { int index; const char* name; float defaultText; };
    const Case cases[] {
        { 0, "FFT Size", 5.0f / 6.0f }, { 18, "Scope Time", -1 }, { 35, "Channel", 0.0f },
        { 41, "Input Gain", 0.5f }, { 44, "Dim Amount", 3.0f / 27.0f }, { 46, "Theme", 1.0f },
    };
    for (auto c : cases)
    {
        EXPECT_EQ (params[c.index]->getName (100), c.name);
        if (c.defaultText >= 0)
        {
            EXPECT_NEAR (params[c.index]->getDefaultValue(), c.defaultText, 1e-4) << c.name;
        }
    }
    EXPECT_EQ (params[47]->getName (100), "Bypass");
}

TEST_F (Host, PassesAudioWithInputGainAndChannelMode)
{
    auto p = load (48000.0, 256);
    ASSERT_NE (p, nullptr);
    p->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < 256; ++i)
    {
        buffer.setSample (0, i, 0.5f);
        buffer.setSample (1, i, 0.25f);
    }
    p->processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 100), 0.5f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 100), 0.25f);

    auto* channel = byName (*p, "Channel");
    ASSERT_NE (channel, nullptr);
    channel->setValueNotifyingHost (0.25f);   // index 1 of the five choices: Mid
    for (int i = 0; i < 256; ++i)
    {
        buffer.setSample (0, i, 0.5f);
        buffer.setSample (1, i, 0.25f);
    }
    p->processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 100), 0.375f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 100), 0.375f);
    p->releaseResources();
}

TEST_F (Host, RestoresItsStateThroughTheHost)
{
    juce::MemoryBlock saved;
    {
        auto p = load();
        ASSERT_NE (p, nullptr);
        byName (*p, "Tilt")->setValueNotifyingHost (0.75f);
        byName (*p, "Focus")->setValueNotifyingHost (1.0f);
        byName (*p, "Dim")->setValueNotifyingHost (1.0f);
        p->getStateInformation (saved);
        EXPECT_GT (saved.getSize(), 100u);
    }

    auto q = load();
    ASSERT_NE (q, nullptr);
    EXPECT_NEAR (byName (*q, "Tilt")->getValue(), 2.0f / 6.0f, 1e-4);
    q->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (byName (*q, "Tilt")->getValue(), 0.75f, 1e-4);
    EXPECT_NEAR (byName (*q, "Focus")->getValue(), 1.0f, 1e-4);
    EXPECT_NEAR (byName (*q, "Dim")->getValue(), 1.0f, 1e-4);

    // A blob the plug-in cannot read changes nothing.
    const char junk[] = "not a state at all";
    q->setStateInformation (junk, (int) sizeof (junk));
    EXPECT_NEAR (byName (*q, "Tilt")->getValue(), 0.75f, 1e-4);
}

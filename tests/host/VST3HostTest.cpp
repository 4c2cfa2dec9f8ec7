// Loads the built "Kavelo Suite.vst3" through the framework's VST3 hosting, as a DAW does.
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

        // Runs in a child process: restores a damaged state into a fresh instance, then the good
        // one, and exits 0 when every check holds (else 1, naming what failed).
        [[noreturn]] void restoreDamagedThenGood (const juce::MemoryBlock& damaged, const juce::MemoryBlock& good,
                                                  const std::vector<float>& saved, bool trailerFits);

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

    std::vector<float> valuesOf (juce::AudioPluginInstance& p)
    {
        std::vector<float> values;
        for (auto* param : p.getParameters())
            values.push_back (param->getValue());
        return values;
    }

    // The framework's VST3 hosting saves the plug-in's component state as base64 text under
    // "IComponent" inside its own binary XML: these two take it out and put it back.
    juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock component;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* child = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (child->getAllSubText());
        return component;
    }

    juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        jassert (xml != nullptr);
        auto* child = xml->getChildByName ("IComponent");
        child->deleteAllTextElements();
        child->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    // The VST3 wrapper ends every component state with its private data (the bypass), then that
    // data's size as a 64-bit little-endian number, then this identifier.
    constexpr const char* privateDataId = "JUCEPrivateData";
    constexpr size_t privateDataIdSize = 15;
    constexpr size_t trailerSize = privateDataIdSize + 2 * sizeof (juce::uint64);   // the two 64-bit fields

    size_t privateSizeOffset (const juce::MemoryBlock& component) { return component.getSize() - privateDataIdSize - 8; }

    juce::uint64 readLittleEndian64 (const juce::MemoryBlock& block, size_t offset)
    {
        juce::uint64 value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | (juce::uint8) block[offset + (size_t) i];
        return value;
    }

    void writeLittleEndian64 (juce::MemoryBlock& block, size_t offset, juce::uint64 value)
    {
        for (size_t i = 0; i < 8; ++i)
            block[offset + i] = (char) ((value >> (8 * i)) & 0xff);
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

void Host::restoreDamagedThenGood (const juce::MemoryBlock& damaged, const juce::MemoryBlock& good,
                                   const std::vector<float>& saved, bool trailerFits)
{
    std::string problems;
    auto q = load();
    if (q == nullptr)
        std::_Exit (2);

    q->setStateInformation (damaged.getData(), (int) damaged.getSize());
    const auto afterDamage = valuesOf (*q);
    for (size_t i = 0; i < afterDamage.size(); ++i)
        if (! std::isfinite (afterDamage[i]) || afterDamage[i] < 0.0f || afterDamage[i] > 1.0f)
            problems += "parameter " + std::to_string (i) + " out of range after the damaged state\n";

    // No trailer: the plug-in's own restore reads its intact state; the bypass, kept in the
    // trailer, stays off.
    if (! trailerFits)
    {
        const auto bypassIndex = saved.size() - 1;
        for (size_t i = 0; i < bypassIndex; ++i)
            if (afterDamage[i] != saved[i])
                problems += "parameter " + std::to_string (i) + " not restored from the whole state\n";
        if (afterDamage[bypassIndex] != 0.0f)
            problems += "the bypass was read from a trailer that does not fit\n";
    }

    q->setStateInformation (good.getData(), (int) good.getSize());
    if (valuesOf (*q) != saved)
        problems += "the good state no longer restores exactly\n";

    std::fputs (problems.c_str(), stderr);
    std::_Exit (problems.empty() ? 0 : 1);
}

// A host that opens a damaged project hands the plug-in whatever bytes it finds. A damaged size
// field in the wrapper's private-data trailer must not take the process down: a size that does
// not fit inside the state means no trailer, and the whole state goes to the plug-in's own
// restore; the good state still restores exactly afterwards. Each case runs in a child process,
// so a crash fails that case alone.
TEST_F (Host, DamagedPrivateDataSizeInTheStateTrailerIsSurvived)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    juce::MemoryBlock good;
    std::vector<float> saved;
    {
        auto p = load();
        ASSERT_NE (p, nullptr);
        byName (*p, "Tilt")->setValueNotifyingHost (0.75f);
        byName (*p, "Focus")->setValueNotifyingHost (1.0f);
        byName (*p, "Dim")->setValueNotifyingHost (1.0f);
        byName (*p, "Bypass")->setValueNotifyingHost (1.0f);
        saved = valuesOf (*p);
        p->getStateInformation (good);
    }

    const auto component = componentStateOf (good);
    ASSERT_GT (component.getSize(), trailerSize);
    ASSERT_EQ (juce::String (static_cast<const char*> (component.getData()) + component.getSize() - privateDataIdSize,
                             privateDataIdSize), privateDataId);
    const auto offset = privateSizeOffset (component);
    const auto privateSize = readLittleEndian64 (component, offset);
    ASSERT_GT (privateSize, 0u);
    ASSERT_LE (privateSize, component.getSize() - trailerSize);

    struct Case { std::string name; juce::uint64 size; };
    std::vector<Case> cases;
    for (int byte = 0; byte < 8; ++byte)
        cases.push_back ({ "byte " + std::to_string (byte) + " flipped", privateSize ^ (juce::uint64 { 0xff } << (8 * byte)) });
    cases.push_back ({ "2^63", juce::uint64 { 1 } << 63 });
    cases.push_back ({ "state size + 1", (juce::uint64) component.getSize() + 1 });

    for (const auto& c : cases)
    {
        auto damagedComponent = component;
        writeLittleEndian64 (damagedComponent, offset, c.size);
        const auto damaged = withComponentState (good, damagedComponent);
        const bool fits = c.size <= component.getSize() - trailerSize;

        EXPECT_EXIT (restoreDamagedThenGood (damaged, good, saved, fits), testing::ExitedWithCode (0), "") << c.name << " (size " << c.size << ")";
    }
}

/*
 * Checks how the processor saves its state into a host's binary blob and restores itself from one.
 * Most tests take the XML of a fresh processor, change one detail, wrap it into a blob and restore
 * it into a processor whose values were all moved off their defaults, so that both a missed and an
 * unwanted change show. A blob that cannot be read has to leave everything as it was, whereas a
 * readable one with bad values falls back value by value. The migration tests at the end cover the
 * theme numbers of states below schema 2, through a restore and directly on trees.
 */
#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "engine/state/LayoutValues.h"
#include "engine/state/StateSchema.h"
#include "engine/state/StateValue.h"
#include "look/Palette.h"
#include "tests/support/ScopedWrapperType.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace
{
    using Xml = std::unique_ptr<juce::XmlElement>;

    // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so EXPECT_NE
    // reports the id of a missing parameter.
    juce::RangedAudioParameter& param (KaveloAudioProcessor& p, const juce::String& id)
    {
        auto* r = p.parameters.getParameter (id);
        EXPECT_NE (r, nullptr) << id;
        return *r;
    }

    // The value is in the parameter's own units and is normalised here, because that is what
    // setValueNotifyingHost takes.
    void setRaw (KaveloAudioProcessor& p, const juce::String& id, float value)
    {
        auto& r = param (p, id);
        r.setValueNotifyingHost (r.convertTo0to1 (value));
    }

    float defaultOf (KaveloAudioProcessor& p, const juce::String& id)
    {
        auto& r = param (p, id);
        return r.convertFrom0to1 (r.getDefaultValue());
    }

    // Keyed by id, so the values of two processors can be compared whatever the order of their
    // parameters. The values are in the parameters' own units, not normalised.
    std::map<juce::String, float> rawValues (KaveloAudioProcessor& p)
    {
        std::map<juce::String, float> values;
        for (auto* ap : p.getParameters())
            if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (ap))
                values[r->paramID] = p.getParameterValue (r->paramID);
        return values;
    }

    // The fractions are compared exactly on purpose: a value written as text has to come back as
    // the same float. A new field in LayoutValues needs a line here and an entry in unusualLayout
    // and layoutKeys, or these tests will not notice it.
    void expectLayout (const LayoutValues& actual, const LayoutValues& expected)
    {
        EXPECT_EQ (actual.uiW, expected.uiW);
        EXPECT_EQ (actual.uiH, expected.uiH);
        EXPECT_EQ (actual.uiMeterW, expected.uiMeterW);
        EXPECT_EQ (actual.uiFracSpec, expected.uiFracSpec);
        EXPECT_EQ (actual.uiFracScope, expected.uiFracScope);
        EXPECT_EQ (actual.uiFracSg, expected.uiFracSg);
        EXPECT_EQ (actual.uiCompact, expected.uiCompact);
    }

    // Layout values away from every default, inside every accepted range.
    LayoutValues unusualLayout()
    {
        LayoutValues v;
        v.uiW = 1777;
        v.uiH = 901;
        v.uiMeterW = 333;
        v.uiFracSpec = 0.61f;
        v.uiFracScope = 0.33f;
        v.uiFracSg = 0.72f;
        v.uiCompact = 1;
        return v;
    }

    juce::MemoryBlock save (KaveloAudioProcessor& p)
    {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        return blob;
    }

    void restore (KaveloAudioProcessor& p, const juce::MemoryBlock& blob)
    {
        p.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    // Uses JUCE's own writer, so the wrapper is always well formed and only the XML inside varies.
    // Broken wrappers are made with rawBlob and head.
    juce::MemoryBlock blobOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);
        return blob;
    }

    /** The wrapper by hand: magic, count, text bytes, zero byte. */
    juce::MemoryBlock rawBlob (const char* magic, juce::uint32 count, const std::string& bytes)
    {
        juce::MemoryBlock blob;
        blob.append (magic, 4);
        // The count is stored with its lowest byte first on every machine. It is passed apart from
        // the bytes so that a test can make it disagree with the real length.
        const auto le = juce::ByteOrder::swapIfBigEndian (count);
        blob.append (&le, 4);
        blob.append (bytes.data(), bytes.size());
        // The empty literal still holds its terminating zero, and that one byte is what gets
        // appended.
        blob.append ("", 1);
        return blob;
    }
    // Cuts the blob but leaves the count in its header alone, so the count then claims more text
    // than there is.
    juce::MemoryBlock head (const juce::MemoryBlock& blob, size_t bytes)
    {
        return juce::MemoryBlock (blob.getData(), bytes);
    }

    /** The saved state of a fresh processor, as XML to edit. */
    Xml freshStateXml()
    {
        // The processor lives only for this call; the caller owns the returned XML and can edit it
        // freely.
        KaveloAudioProcessor fresh;
        const auto blob = save (fresh);
        return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    }

    // Returns the first child with that id, whatever its tag. Tests that add a second child with
    // the same id fetch the original before adding it.
    juce::XmlElement& paramChild (juce::XmlElement& state, const juce::String& id)
    {
        auto* child = state.getChildByAttribute ("id", id);
        EXPECT_NE (child, nullptr) << id;
        return *child;
    }

    // Used to strip every layout attribute from a saved state, so that a test can put back just
    // the one it is about.
    const char* const layoutKeys[] { "uiW", "uiH", "uiMeterW", "uiFracSpec", "uiFracScope", "uiFracSg", "uiCompact" };

    /** A processor in the plug-in wrapper with every parameter and layout value away
        from its default, so that any change of a restore shows. */
    struct Changed
    {
        // Declared ahead of the processor so that the wrapper type is already set when the
        // processor is constructed.
        ScopedWrapperType wrapper { juce::AudioProcessor::wrapperType_VST3 };
        KaveloAudioProcessor p;

        Changed()
        {
            for (auto* ap : p.getParameters())
            {
                auto* r = dynamic_cast<juce::RangedAudioParameter*> (ap);
                const float def = r->convertFrom0to1 (r->getDefaultValue());
                // Stepped parameters may snap a value back onto their default, so the result is
                // read back and the next candidate tried. For a switch that is on by default, 0.73
                // gives on again and 0.0 then turns it off.
                for (float normalised : { 0.73f, 0.0f, 1.0f })
                {
                    r->setValueNotifyingHost (normalised);
                    if (p.getParameterValue (r->paramID) != def)
                        break;
                }
            }
            p.setLayout (unusualLayout());
        }
    };
}

TEST (StateRestore, RoundTripRestoresEveryParameterAndLayoutValueExactly)
{
    Changed source;
    const auto expected = rawValues (source.p);
    // Guards the loops below, which would pass without checking anything if the map were empty. A
    // new parameter changes this number and the count of children further down.
    ASSERT_EQ (expected.size(), 47u);

    KaveloAudioProcessor fresh;
    for (const auto& [id, value] : expected)
        ASSERT_NE (value, defaultOf (fresh, id)) << id << " was not moved off its default";

    const auto blob = save (source.p);

    // The framework's wrapper: magic, count, one line of XML, a zero byte.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String (static_cast<const char*> (blob.getData()), 4), "VC2!");
    // The wrapper adds nine bytes: four of magic, four of count and the zero at the end. A blob of
    // 109 bytes therefore has to carry the count 100.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (blob.begin() + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (blob[blob.getSize() - 1], 0);
    const juce::String text (blob.begin() + 8, blob.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    EXPECT_EQ (xml->getIntAttribute ("stateSchema"), 2);
    EXPECT_EQ (xml->getIntAttribute ("uiW"), 1777);
    EXPECT_EQ (xml->getIntAttribute ("uiCompact"), 1);
    int children = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++children;
        // The text holds a decimal number that must give exactly the same float again. An id that
        // is not a parameter makes at() throw, which fails the test too.
        EXPECT_EQ ((float) child->getDoubleAttribute ("value"), expected.at (child->getStringAttribute ("id")));
    }
    EXPECT_EQ (children, 47);

    // The target was shown above to be at its defaults, all of them different from the expected
    // values, so equality can only come from the blob.
    restore (fresh, blob);
    const auto restored = rawValues (fresh);
    for (const auto& [id, value] : expected)
        EXPECT_EQ (restored.at (id), value) << id;
    expectLayout (fresh.getLayout(), unusualLayout());
    EXPECT_EQ ((int) fresh.parameters.state.getProperty (StateSchema::key()), 2);
}

TEST (StateRestore, SavesTheLayoutAtomicsNotTheCopiesLeftOnTheTree)
{
    Changed p;
    restore (p.p, save (p.p));                 // the live tree now carries uiW 1777 ...
    p.p.uiW = 2500;                            // ... and the editor moved on
    p.p.uiFracSg = 0.25f;

    KaveloAudioProcessor q;
    restore (q, save (p.p));
    // 2500 and 0.25 were written to the atomics after the restore and must win over the older tree
    // properties. The height was not touched since, so it still comes out as 901.
    EXPECT_EQ (q.uiW.load(), 2500);
    EXPECT_EQ (q.uiFracSg.load(), 0.25f);
    EXPECT_EQ (q.uiH.load(), 901);
}

TEST (StateRestore, LayoutValuesTakeDefaultsAndClamps)
{
    // The function edits a LayoutValues that starts at its defaults, so a row names only the field
    // that should differ, and an empty function means the default.
    struct Case { const char* key; const char* text; std::function<void (LayoutValues&)> expect; };
    // Finite numbers are clamped and anything else gives the default. Whole-number fields drop the
    // fraction, so 1500.9 gives 1500. The clamp has to come before the conversion to an int:
    // 99999999999 does not fit one and must still end at the upper limit of 480. For uiCompact
    // every number but zero counts as 1, including -1. Spaces around a number and a leading '+'
    // are accepted, but trailing letters are not.
    const Case cases[] {
        { nullptr, nullptr, [] (LayoutValues&) {} },   // no layout property at all: every default
        { "uiH", "100", [] (LayoutValues& v) { v.uiH = 620; } },
        { "uiH", "5000", [] (LayoutValues& v) { v.uiH = 2000; } },
        { "uiH", "inf", [] (LayoutValues&) {} },        // non-finite: the default, not the clamp
        { "uiH", "-inf", [] (LayoutValues&) {} },
        { "uiH", "nan", [] (LayoutValues&) {} },
        { "uiW", "5000", [] (LayoutValues& v) { v.uiW = 3200; } },
        { "uiW", "1e30", [] (LayoutValues& v) { v.uiW = 3200; } },
        { "uiW", "1e999", [] (LayoutValues&) {} },      // beyond a double
        { "uiW", "1500.9", [] (LayoutValues& v) { v.uiW = 1500; } },
        { "uiW", "2000abc", [] (LayoutValues&) {} },    // not a number
        { "uiW", "", [] (LayoutValues&) {} },
        { "uiMeterW", "99999999999", [] (LayoutValues& v) { v.uiMeterW = 480; } },
        { "uiMeterW", "-2147483648", [] (LayoutValues& v) { v.uiMeterW = 150; } },
        { "uiMeterW", " 300 ", [] (LayoutValues& v) { v.uiMeterW = 300; } },
        { "uiMeterW", "+300", [] (LayoutValues& v) { v.uiMeterW = 300; } },
        { "uiFracSpec", "0.9", [] (LayoutValues& v) { v.uiFracSpec = 0.8f; } },
        { "uiFracSpec", "0.1", [] (LayoutValues& v) { v.uiFracSpec = 0.25f; } },
        { "uiFracSpec", "inf", [] (LayoutValues&) {} },
        { "uiFracScope", "0.1", [] (LayoutValues& v) { v.uiFracScope = 0.2f; } },
        { "uiFracScope", "NaN", [] (LayoutValues&) {} },
        { "uiFracSg", "0.95", [] (LayoutValues& v) { v.uiFracSg = 0.8f; } },
        { "uiFracSg", "0.65", [] (LayoutValues& v) { v.uiFracSg = 0.65f; } },
        { "uiCompact", "7", [] (LayoutValues& v) { v.uiCompact = 1; } },
        { "uiCompact", "-1", [] (LayoutValues& v) { v.uiCompact = 1; } },
        { "uiCompact", "0", [] (LayoutValues&) {} },
        { "uiCompact", "inf", [] (LayoutValues&) {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key ? c.key : "none") + " = " + (c.text ? c.text : ""));
        auto xml = freshStateXml();
        // A fresh state carries layout attributes of its own; left in place, they would hide what
        // happens when one is absent.
        for (auto* key : layoutKeys)
            xml->removeAttribute (key);
        if (c.key != nullptr)
            xml->setAttribute (c.key, c.text);

        // Starts with the unusual layout, so an absent property must actively bring the default
        // back. This differs from loading a preset, where an absent layout value leaves the live
        // one alone.
        Changed p;
        restore (p.p, blobOf (*xml));

        LayoutValues expected;
        c.expect (expected);
        expectLayout (p.p.getLayout(), expected);
    }
}

// The editor reads "flatColour" and "presetName" from the restored tree, where every
// property is text: a value that is no colour must not become transparent black (the
// flat-colour traces would vanish), and a blank name must not leave the preset box empty.
TEST (StateRestore, FlatColourAndPresetNameReadBackChecked)
{
    struct Case { const char* key; const char* text; juce::uint32 colour; const char* name; };
    constexpr juce::uint32 initial = Palette::initialFlat;
    // The same 32 bits may arrive signed or unsigned: 0xFF123456 is 4279383126, and less
    // 4294967296 that is -15584170. Accepted numbers run from -2147483648 to 4294967295, and the
    // rows just past the range must be refused. A fraction such as 12.5 is no colour, whereas a
    // layout value would be cut to a whole number.
    const Case cases[] {
        { nullptr, nullptr, initial, "Default" },                    // neither property
        { "flatColour", "-15584170", 0xFF123456u, "Default" },      // the picker's signed int
        { "flatColour", "4279383126", 0xFF123456u, "Default" },     // the same colour unsigned
        { "flatColour", " -15584170 ", 0xFF123456u, "Default" },
        { "flatColour", "2148676694", 0x80123456u, "Default" },     // alpha as stored
        { "flatColour", "0", 0x00000000u, "Default" },              // a colour, if an invisible one
        { "flatColour", "abc", initial, "Default" },
        { "flatColour", "", initial, "Default" },
        { "flatColour", "12.5", initial, "Default" },
        { "flatColour", "nan", initial, "Default" },
        { "flatColour", "4294967296", initial, "Default" },          // beyond 32 bits
        { "flatColour", "-2147483649", initial, "Default" },
        { "flatColour", "1e300", initial, "Default" },
        { "presetName", "Mastering", initial, "Mastering" },
        { "presetName", " Mix Bus ", initial, " Mix Bus " },         // kept as it stands
        { "presetName", "", initial, "Default" },
        { "presetName", "   ", initial, "Default" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key ? c.key : "none") + " = \"" + (c.text ? c.text : "") + "\"");
        auto xml = freshStateXml();
        // Both are removed first, so that a row without a key really has neither and the other
        // rows carry only their own.
        xml->removeAttribute ("flatColour");
        xml->removeAttribute ("presetName");
        if (c.key != nullptr)
            xml->setAttribute (c.key, c.text);

        Changed p;
        restore (p.p, blobOf (*xml));
        const auto& state = p.p.parameters.state;
        // The reader gives an empty optional for text that is no colour, and the caller supplies
        // the fallback. That keeps "0", a real colour with the value 0, apart from "abc", which
        // has none.
        EXPECT_EQ (readStateArgb (state.getProperty ("flatColour")).value_or (initial), c.colour);
        EXPECT_EQ (readStateText (state.getProperty ("presetName"), "Default"), juce::String (c.name));
    }
}

TEST (StateRestore, BlobsThatCannotBeReadChangeNothing)
{
    const auto good = blobOf (*freshStateXml());
    // Skips the eight bytes of magic and count and leaves out the zero at the end.
    const juce::String goodText (good.begin() + 8, good.getSize() - 9);
    auto foreign = freshStateXml();
    foreign->setTagName ("PRESET");

    // Text inserted right after the root's opening tag.
    auto withInside = [&] (const juce::String& insert)
    {
        // The search for '>' starts at the root tag, since the first one in the text belongs to
        // the XML declaration.
        const int rootEnd = goodText.indexOf (goodText.indexOf ("<PARAMS"), ">") + 1;
        const auto text = goodText.substring (0, rootEnd) + insert + goodText.substring (rootEnd);
        return rawBlob ("VC2!", (juce::uint32) text.getNumBytesAsUTF8(), text.toStdString());
    };
    // Bytes that are not UTF-8 in the closing tag.
    auto brokenUtf8 = goodText.toStdString();
    // The byte 0xff never occurs in UTF-8. Only the closing tag is changed, so a reader that
    // stopped checking early would already have seen every value.
    brokenUtf8.replace (brokenUtf8.rfind ("</PARAMS>"), 9, "</\xff\xff\xff\xff\xff\xff\xff\xff>");
    // The child already has a value attribute, so putting another in front gives it two.
    const auto withRepeat = goodText.replace ("<PARAM id=\"tilt\"", "<PARAM value=\"5\" id=\"tilt\"");
    // Replaces the XML declaration with a document type whose entity refers to itself twice.
    // Expanding it would never come to an end, so such a text must be refused and not expanded.
    const auto withDocType = "<!DOCTYPE PARAMS [<!ENTITY e \"&e;&e;\">]>" + goodText.fromFirstOccurrenceOf ("?>", false, false);

    struct Case { const char* what; juce::MemoryBlock blob; };
    // The rows break the wrapper, the text or the root. 0xffffffff is -1 when read as a signed
    // int. A count 20 bytes short loses the closing tag, so the text no longer parses. The cuts
    // made with head stop right after "<PARAMS ", one character into the value of uiW, and just
    // before that attribute, three places where a lenient parser could still return a root with
    // some attributes.
    const Case cases[] {
        { "empty", {} },
        { "8 bytes", head (rawBlob ("VC2!", 100, ""), 8) },
        { "count 0", rawBlob ("VC2!", 0, goodText.toStdString()) },
        { "negative count", rawBlob ("VC2!", 0xffffffffu, goodText.toStdString()) },
        { "wrong magic", rawBlob ("VC3!", (juce::uint32) goodText.getNumBytesAsUTF8(), goodText.toStdString()) },
        { "truncated, count past the end", head (good, good.getSize() / 2) },
        { "count shorter than the text", rawBlob ("VC2!", (juce::uint32) goodText.getNumBytesAsUTF8() - 20, goodText.toStdString()) },
        { "foreign root", blobOf (*foreign) },
        { "text that does not parse", rawBlob ("VC2!", 15, "this is no xml!") },
        { "root only opened", rawBlob ("VC2!", 8, "<PARAMS ") },
        { "cut after the root's name", head (good, 8 + (size_t) goodText.indexOf ("<PARAMS") + 8) },
        { "cut inside a root attribute", head (good, 8 + (size_t) goodText.indexOf ("uiW=") + 6) },
        { "cut after a root attribute", head (good, 8 + (size_t) goodText.indexOf (" uiW=")) },
        { "processing instruction then text inside the root", withInside ("<?x?>text") },
        { "not UTF-8", rawBlob ("VC2!", (juce::uint32) brokenUtf8.size(), brokenUtf8) },
        { "an attribute twice", rawBlob ("VC2!", (juce::uint32) withRepeat.getNumBytesAsUTF8(), withRepeat.toStdString()) },
        { "document type", rawBlob ("VC2!", (juce::uint32) withDocType.getNumBytesAsUTF8(), withDocType.toStdString()) },
        { "plain text, no wrapper", juce::MemoryBlock (goodText.toRawUTF8(), goodText.getNumBytesAsUTF8()) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Changed p;
        const auto before = rawValues (p.p);
        // copyState makes a deep copy. Copying the ValueTree object itself would share the data
        // with the live tree, and the comparison below could never fail.
        const auto treeBefore = p.p.parameters.copyState();

        // For the empty row the processor gets a null pointer with size 0 and has to cope with it.
        p.p.setStateInformation (c.blob.getSize() > 0 ? c.blob.getData() : nullptr, (int) c.blob.getSize());

        EXPECT_EQ (rawValues (p.p), before);
        expectLayout (p.p.getLayout(), unusualLayout());
        EXPECT_TRUE (p.p.parameters.copyState().isEquivalentTo (treeBefore));
    }

    // The count may claim more than the blob holds: what is there is read.
    Changed p;
    restore (p.p, rawBlob ("VC2!", 1u << 20, goodText.toStdString()));
    // The processor started with tilt and layout off their defaults, so finding the defaults here
    // proves that the blob was read and applied.
    EXPECT_EQ (p.p.getParameterValue ("tilt"), 2.0f);
    expectLayout (p.p.getLayout(), LayoutValues());
}

TEST (StateRestore, UnreadableParameterValuesTakeTheirDefaults)
{
    struct Case { const char* id; const char* text; float expected; };
    // Text that is no finite number gives the parameter's default, while a finite number is
    // clamped: for tilt "1e30" gives 6, "-1e30" gives 0 and "abc" gives the default 2. The large
    // specBands row guards against a detour through an int: 4294967296 would wrap to 0 there, but
    // the upper limit of 320 is expected.
    const Case cases[] {
        { "inputGain", "nan", 0.0f },
        { "inputGain", "inf", 0.0f },
        { "outputGain", "-inf", 0.0f },
        { "tilt", "NaN", 2.0f },
        { "tilt", "1e999", 2.0f },
        { "tilt", "abc", 2.0f },
        { "tilt", "", 2.0f },
        { "tilt", "1e99999999999", 2.0f },
        { "tilt", "1e30", 6.0f },          // finite: clamped into the range
        { "tilt", "-1e30", 0.0f },
        { "tilt", " 4.5 ", 4.5f },
        { "tilt", "+4.5", 4.5f },          // a leading '+' is still a number
        { "tilt", "+-4.5", 2.0f },         // two signs are not
        { "specBands", "-2147483648", 0.0f },
        { "specBands", "4294967296", 320.0f },
        { "sgFloor", "nan", -100.0f },
        { "scopeMs", "inf", 3000.0f },
        { "fftSize", "nan", 5.0f },
        { "dim", "inf", 0.0f },
        { "theme", "nan", 4.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = \"" + c.text + "\"");
        auto xml = freshStateXml();
        paramChild (*xml, c.id).setAttribute ("value", c.text);
        paramChild (*xml, "focus").setAttribute ("value", 2);   // the rest of the state still applies

        Changed p;
        restore (p.p, blobOf (*xml));
        EXPECT_EQ (p.p.getParameterValue (c.id), c.expected);
        EXPECT_EQ (p.p.getParameterValue ("focus"), 2.0f);
    }

    // A NaN input gain would silence everything; the default passes audio through.
    auto xml = freshStateXml();
    paramChild (*xml, "inputGain").setAttribute ("value", "nan");
    Changed p;
    restore (p.p, blobOf (*xml));
    p.p.prepareToPlay (48000, 4);
    juce::AudioBuffer<float> buffer (2, 4);
    buffer.clear();
    // The impulse sits in the last of the four samples, which makes it the newest one in the ring
    // after the block.
    buffer.setSample (0, 3, 1.0f);
    juce::MidiBuffer midi;
    p.p.processBlock (buffer, midi);
    float l = 0, r = 0;
    // Reads back a single frame, the latest one.
    p.p.captureRing.readLatest (&l, &r, 1, 0);
    // With the gain at its default of 0 the sample passes unchanged. A NaN would fail here as
    // well, since it compares unequal to everything.
    EXPECT_EQ (l, 1.0f);
}

TEST (StateRestore, MissingExtraAndRepeatedChildren)
{
    struct Case { const char* what; std::function<void (juce::XmlElement&)> edit; std::map<juce::String, float> expected; };
    // The expected map lists only the parameters a row is about. A missing child gives the
    // default, not the value the processor had before. In the repeated row the last child counts:
    // its "inf" leads to the default 2, not to the 4 of the first. A child with another tag is no
    // parameter, so its "nan" must not reach the input gain.
    const Case cases[] {
        { "child missing", [] (juce::XmlElement& x) { x.removeChildElement (&paramChild (x, "tilt"), true); },
          { { "tilt", 2.0f }, { "focus", 0.0f } } },
        { "value missing", [] (juce::XmlElement& x) { paramChild (x, "dimAmount").removeAttribute ("value"); },
          { { "dimAmount", 6.0f } } },
        { "unknown children and attributes",
          [] (juce::XmlElement& x) {
              auto* bogus = x.createNewChildElement ("PARAM");
              bogus->setAttribute ("id", "bogus");
              bogus->setAttribute ("value", "nan");
              x.createNewChildElement ("EXTRA")->setAttribute ("value", 3);
              x.setAttribute ("somethingNew", "1");
              paramChild (x, "tilt").setAttribute ("value", 1.5);
          },
          { { "tilt", 1.5f } } },
        { "a repeated child with a bad value",   // the tree applies the last of them
          [] (juce::XmlElement& x) {
              paramChild (x, "tilt").setAttribute ("value", 4);
              auto* again = x.createNewChildElement ("PARAM");
              again->setAttribute ("id", "tilt");
              again->setAttribute ("value", "inf");
          },
          { { "tilt", 2.0f } } },
        { "a bad value on a child of another tag",
          [] (juce::XmlElement& x) {
              auto* other = x.createNewChildElement ("OTHER");
              other->setAttribute ("id", "inputGain");
              other->setAttribute ("value", "nan");
          },
          { { "inputGain", 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto xml = freshStateXml();
        c.edit (*xml);
        Changed p;
        restore (p.p, blobOf (*xml));
        for (const auto& [id, value] : c.expected)
            EXPECT_EQ (p.p.getParameterValue (id), value) << id;
        // Sweeps all parameters after each row, so a NaN or infinity that ended up somewhere
        // unexpected is caught too.
        for (const auto& [id, value] : rawValues (p.p))
            EXPECT_TRUE (std::isfinite (value)) << id;
    }
}

TEST (StateRestore, RootTagInAnyLetterCaseIsAcceptedAndSavedAsParams)
{
    auto xml = freshStateXml();
    xml->setTagName ("params");
    paramChild (*xml, "tilt").setAttribute ("value", 3.5);

    Changed p;
    restore (p.p, blobOf (*xml));
    EXPECT_EQ (p.p.getParameterValue ("tilt"), 3.5f);

    // Saving from the restored processor shows whether the lower-case root was taken over into the
    // live tree.
    const auto saved = save (p.p);
    EXPECT_EQ (juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize())->getTagName(), "PARAMS");
}

TEST (StateRestore, SystemAudioFlagAppliesInTheStandaloneOnly)
{
    auto withFlag = [] (const char* text)
    {
        auto xml = freshStateXml();
        // Removed first, so that a null text gives a state without the flag.
        xml->removeAttribute ("sysAudio");
        if (text != nullptr)
            xml->setAttribute ("sysAudio", text);
        return blobOf (*xml);
    };

    {
        // The block ends this wrapper type and destroys the standalone processor before the
        // plug-in one is set up.
        ScopedWrapperType standaloneWrapper (juce::AudioProcessor::wrapperType_Standalone);
        KaveloAudioProcessor standalone;
        ASSERT_TRUE (standalone.systemAudioActive.load());

        struct Case { const char* text; bool on; };
        // The rows run in turn on one processor that starts with the mode on, and each expects the
        // opposite of the one before, so every restore has to switch. An absent flag and "nan"
        // mean on; "0", "false" and "no" mean off.
        const Case cases[] { { "0", false }, { nullptr, true }, { "false", false }, { "1", true }, { "no", false }, { "nan", true } };
        for (auto c : cases)
        {
            SCOPED_TRACE (c.text ? c.text : "absent");
            restore (standalone, withFlag (c.text));
            EXPECT_EQ (standalone.systemAudioActive.load(), c.on);
            // The capture object has to exist exactly as long as the mode is on.
            EXPECT_EQ (standalone.systemCapture != nullptr, c.on);
        }

        // A blob that cannot be read leaves the mode alone.
        restore (standalone, withFlag ("0"));
        restore (standalone, rawBlob ("VC2!", 0, "<PARAMS/>"));
        // The mode was turned off first because an absent flag means on: if the unreadable blob
        // were treated as an empty state, the mode would come back on.
        EXPECT_FALSE (standalone.systemAudioActive.load());
    }

    ScopedWrapperType pluginWrapper (juce::AudioProcessor::wrapperType_VST3);
    KaveloAudioProcessor plugin;
    // The cast gives both elements the same type; without it the type of the braced list could not
    // be deduced.
    for (const char* text : { "1", (const char*) nullptr })
    {
        restore (plugin, withFlag (text));
        // Both texts would turn the mode on in the standalone, and neither may do so in a plug-in.
        EXPECT_FALSE (plugin.systemAudioActive.load());
        EXPECT_EQ (plugin.systemCapture, nullptr);
    }
}

TEST (StateMigration, ThemeOfOlderStatesIsMapped)
{
    struct Case { const char* schema; const char* theme; float expected; };
    // Below schema 2, or without a schema, the themes 2 and 3 change places, 4 becomes 3, and
    // numbers outside 0 to 4 or unreadable ones become 0. From schema 2 on the number is kept. The
    // row with schema "2.5" and theme 3 expects 3, so it counts as current; mapping it would have
    // given 2.
    const Case cases[] {
        { nullptr, "0", 0 }, { nullptr, "1", 1 }, { nullptr, "2", 3 }, { nullptr, "3", 2 },
        { nullptr, "4", 3 }, { nullptr, "5", 0 }, { nullptr, "6", 0 }, { nullptr, "-1", 0 },
        { nullptr, "2.5", 3 },          // rounds to 2 (halves to even)
        { nullptr, "3.5", 3 },          // rounds to 4
        { nullptr, "1.4", 1 },
        { nullptr, "4294967298", 0 },   // would wrap onto 2 in an int
        { nullptr, "nan", 0 },
        { nullptr, "", 0 },
        { "1", "2", 3 },
        { "0", "3", 2 },
        { "-2147483648", "2", 3 },
        { "2", "2", 2 },                // current: kept
        { "2", "3", 3 },
        { "3", "2", 2 },                // newer: taken as it is
        { "2.5", "3", 3 },
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (juce::String ("schema ") + (c.schema ? c.schema : "absent") + ", theme \"" + c.theme + "\"");
        auto xml = freshStateXml();
        xml->removeAttribute ("stateSchema");
        if (c.schema != nullptr)
            xml->setAttribute ("stateSchema", c.schema);
        paramChild (*xml, "theme").setAttribute ("value", c.theme);

        Changed p;
        // Starts one above the expected theme, so a restore that left the theme alone would fail:
        // where 3 is expected, the processor begins at 4.
        setRaw (p.p, "theme", c.expected == 4.0f ? 0.0f : c.expected + 1.0f);
        restore (p.p, blobOf (*xml));
        EXPECT_EQ (p.p.getParameterValue ("theme"), c.expected);
        // The stamp is the current schema whatever was read, so the state marked "3" becomes 2 as
        // well. Comparing as text works whether the property is stored as a number or a string.
        EXPECT_EQ (p.p.parameters.state.getProperty (StateSchema::key()).toString(), "2");
    }

    // A state of schema 1 without a theme child restores the theme default and is stamped.
    auto xml = freshStateXml();
    xml->removeAttribute ("stateSchema");
    xml->removeChildElement (&paramChild (*xml, "theme"), true);
    Changed p;
    restore (p.p, blobOf (*xml));
    // The default must not go through the mapping, which would turn 4 into 3.
    EXPECT_EQ (p.p.getParameterValue ("theme"), 4.0f);
    EXPECT_EQ ((int) p.p.parameters.state.getProperty (StateSchema::key()), 2);
}

TEST (StateMigration, MigrateAndStampOnTreesDirectly)
{
    juce::ValueTree invalid;
    // Both calls must do nothing on an invalid tree and must not make it valid.
    migrateState (invalid);
    stampStateSchema (invalid);
    EXPECT_FALSE (invalid.isValid());

    juce::ValueTree tree ("PARAMS");
    juce::ValueTree theme ("PARAM");
    theme.setProperty ("id", "theme", nullptr);   // no value: reads as 0
    // A ValueTree is a handle to shared data, so the changes migrateState makes through the parent
    // can be read from this variable.
    tree.appendChild (theme, nullptr);
    migrateState (tree);
    EXPECT_EQ ((double) theme.getProperty ("value"), 0.0);
    // The value is written even though the child had none, and as a double, not an int or text.
    EXPECT_TRUE (theme.getProperty ("value").isDouble());
    // migrateState sets the schema itself. This matters because the mapping swaps 2 and 3, so a
    // second run would undo the first.
    EXPECT_EQ ((int) tree.getProperty (StateSchema::key()), 2);

    // Mapped once more, this 3 would become 2.
    theme.setProperty ("value", 3.0, nullptr);
    migrateState (tree);   // schema 2 now: nothing is mapped twice
    EXPECT_EQ ((double) theme.getProperty ("value"), 3.0);

    struct Case { double old; int mapped; };
    // Halves round to the even number before the lookup: 0.5 goes to 0, and 1.5 goes to 2, which
    // maps to 3. -0.4 rounds to zero and not to a negative index. 1.0e300 fits no integer type, so
    // the range has to be checked while the number is still a double.
    const Case cases[] { { 0, 0 }, { 1, 1 }, { 2, 3 }, { 3, 2 }, { 4, 3 }, { 5, 0 }, { 0.5, 0 }, { 1.5, 3 }, { -0.4, 0 }, { 1.0e300, 0 } };
    for (auto c : cases)
        EXPECT_EQ (StateSchema::migrateThemeIndex (c.old), c.mapped) << c.old;
}

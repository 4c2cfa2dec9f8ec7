#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <cstdint>

/** The named interface colours that every painter shares.

    All entries but the flat colour are constants. The flat colour is one value
    for the whole process, shared by every instance of the product it holds: the
    editor sets it from the saved "flatColour", and the spectrum, oscilloscope and
    goniometer draw with it while "staticColor" is on. It keeps its last value
    when an editor closes. */
class Palette
{
public:
    static inline const juce::Colour background    { 0xFF07080Bu };
    static inline const juce::Colour surface       { 0xFF121419u };
    static inline const juce::Colour surfaceDeep   { 0xFF0F1013u };
    static inline const juce::Colour surfaceRaised { 0xFF1A1C20u };
    static inline const juce::Colour line          { 0xFF1F2126u };
    static inline const juce::Colour text          { 0xFFC3C9D2u };
    static inline const juce::Colour textDim       { 0xFF949DABu };
    static inline const juce::Colour textHi        { 0xFFF2F4F7u };
    static inline const juce::Colour accent        { 0xFFDC73F2u };
    static inline const juce::Colour accentSoft    { 0xFFF2BEF9u };
    static inline const juce::Colour good          { 0xFF4AD07Au };
    static inline const juce::Colour warn          { 0xFFE4C65Bu };
    static inline const juce::Colour bad           { 0xFFE4595Bu };
    static inline const juce::Colour transparent   { 0x00000000u };

    static constexpr uint32_t initialFlat = 0xFFD8DDE5u;

    /** The flat colour (initially 0xFFD8DDE5). */
    static juce::Colour flat() noexcept               { return juce::Colour (flatArgb.load (std::memory_order_relaxed)); }

    /** Replaces the flat colour for the whole process. */
    static void setFlat (juce::Colour colour) noexcept { flatArgb.store (colour.getARGB(), std::memory_order_relaxed); }

private:
    static inline std::atomic<uint32_t> flatArgb { initialFlat };
};

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/CaptureRing.h"
#include "engine/capture/HostBlockMarker.h"
#include "engine/capture/SystemAudioCapture.h"
#include "engine/loudness/LoudnessMeter.h"
#include "engine/state/LayoutValues.h"

/** The product's audio processor: buses, the 47 host parameters, the audio path into
    the capture ring, the loudness meter and the peak levels, the layout values and
    the saved state. */
class KaveloAudioProcessor : public juce::AudioProcessor
{
public:
    KaveloAudioProcessor();
    ~KaveloAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** A block from the system-audio capture thread (both channels always present). */
    void processSystemAudioBlock (const float* left, const float* right, int numFrames, double sampleRate);

    /** Switches system-audio capture on or off (message thread); records "sysAudio" either way. */
    void setSystemAudioMode (bool on);

    //==============================================================================
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "Kavelo Suite"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // One program, named as the preset box names the state without a preset: hosts list
    // and check program names, and an empty one reads as a broken plug-in.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** A raw parameter value by id (a choice's index, a switch's 0 or 1). */
    float getParameterValue (const juce::String& id) const noexcept;

    juce::AudioProcessorValueTreeState parameters;

    /** The live state as the host's state save and restore and the preset store see it.
        The host may save or restore on its own thread while the message thread writes
        state properties ("presetName", "sysAudio", "flatColour") or loads a preset, and
        adding a property while a copy iterates the properties reads freed memory. So
        every copy, replacement, property write and property read of the live state goes
        through these, under one re-entrant lock taken before the tree's own; the audio
        thread never takes it. */
    juce::ValueTree copyParameterState();
    void replaceParameterState (const juce::ValueTree& newState);

    /** Sets a property of the live state without undo; a void value removes it. */
    void setStateProperty (const juce::Identifier& key, const juce::var& value);
    juce::var getStateProperty (const juce::Identifier& key, const juce::var& defaultValue = {}) const;

    std::atomic<int> uiW { LayoutValues::defaultW };
    std::atomic<int> uiH { LayoutValues::defaultH };
    std::atomic<int> uiMeterW { LayoutValues::defaultMeterW };
    std::atomic<float> uiFracSpec { LayoutValues::defaultFracSpec };
    std::atomic<float> uiFracScope { LayoutValues::defaultFracScope };
    std::atomic<float> uiFracSg { LayoutValues::defaultFracSg };
    std::atomic<int> uiCompact { 0 };

    /** The layout values above, read or stored together. */
    LayoutValues getLayout() const noexcept;
    void setLayout (const LayoutValues& values) noexcept;

    CaptureRing captureRing;
    LoudnessMeter loudnessMeter;
    std::array<std::atomic<float>, 2> peakLevels {};

    /** Rate of the samples in the ring and the loudness meter. Written on the audio,
        capture or message thread, read by every view. */
    std::atomic<double> analysisSampleRate { 44100.0 };

    std::vector<float> scratchLeft, scratchRight;
    std::atomic<double> hostSampleRate { 44100.0 };

    /** Set before the capture thread starts and cleared only after it stopped. */
    std::atomic<bool> systemAudioActive { false };
    std::unique_ptr<SystemAudioCapture> systemCapture;

    /** processBlock's ring and meter step in flight, which the capture waits out at switch-on. */
    HostBlockMarker hostBlockMarker;

    /** Makes the capture's backend; empty takes the platform's (tests give a scripted one). */
    std::function<std::unique_ptr<CaptureBackend>()> captureBackendFactory;

private:
    juce::CriticalSection stateLock;
    std::unique_ptr<SystemAudioCapture> createSystemAudioCapture();

    // Cached raw parameter pointers read on the audio thread.
    std::atomic<float>* inputGainParam = nullptr;
    std::atomic<float>* outputGainParam = nullptr;
    std::atomic<float>* channelModeParam = nullptr;
    std::atomic<float>* dimParam = nullptr;
    std::atomic<float>* dimAmountParam = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KaveloAudioProcessor)
};

/*
 * Passes the host's audio through with gain, channel mode and dim, and feeds the capture ring,
 * loudness meter and peak levels that describe the signal. The analysis has one source at a time:
 * processBlock on the audio thread, or processSystemAudioBlock on the capture thread while
 * systemAudioActive is set. The ring allows a single writer, so setSystemAudioMode, prepareToPlay
 * and the block marker order every hand-over between the two. Analysis sits after the input gain
 * but before channel mode, dim and output gain, so those change what is heard and not what is
 * measured.
 */
#include "engine/KaveloAudioProcessor.h"

#include "editor/KaveloAudioProcessorEditor.h"
#include "engine/AudioPathRules.h"
#include "engine/ChoiceIndices.h"
#include "engine/state/StateSchema.h"

KaveloAudioProcessor::KaveloAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", createParameterLayout())
{
    // Looked up once, so the audio thread reads plain atomics and searches no names. An unknown id
    // would give null, and the blocks below read these pointers unchecked, so each id must be in
    // the parameter layout.
    inputGainParam = parameters.getRawParameterValue ("inputGain");
    outputGainParam = parameters.getRawParameterValue ("outputGain");
    channelModeParam = parameters.getRawParameterValue ("channelMode");
    dimParam = parameters.getRawParameterValue ("dim");
    dimAmountParam = parameters.getRawParameterValue ("dimAmount");

    stampStateSchema (parameters.state);

    // Gives the ring room before any prepareToPlay. The size is also the minimum of ringSizeFor,
    // so blocks of up to 131072 samples (4 x 131072 = 524288) keep this storage.
    captureRing.prepare (524288);

    loudnessMeter.prepare (48000.0);
    analysisSampleRate.store (48000.0);

    // Comes last because the capture thread may deliver as soon as it starts, and needs the ring,
    // meter and parameter pointers ready. A state without the property counts as on.
    if (wrapperType == wrapperType_Standalone)
        if ((bool) parameters.state.getProperty ("sysAudio", true))
            setSystemAudioMode (true);
}

KaveloAudioProcessor::~KaveloAudioProcessor()
{
    // The capture thread stops before any buffer it writes into goes.
    systemCapture.reset();
}

// An unknown id reads as 0, which the caller cannot tell from a real 0.
float KaveloAudioProcessor::getParameterValue (const juce::String& id) const noexcept
{
    if (auto* value = parameters.getRawParameterValue (id))
        return value->load (std::memory_order_relaxed);
    return 0.0f;
}

// Input and output must match, mono or stereo, as the processing is done in place: mono in with
// stereo out is refused.
bool KaveloAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

void KaveloAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Kept in system-audio mode too, since setSystemAudioMode returns the analysis to this rate
    // when the mode ends.
    hostSampleRate.store (sampleRate);
    const int size = AudioPathRules::ringSizeFor (maximumExpectedSamplesPerBlock);

    // The analysis rate and the loudness meter are left alone on this path: they follow the
    // captured device's rate, not the host's.
    if (systemAudioActive.load() && systemCapture != nullptr)
    {
        // The capture thread is the ring's writer in this mode: keep it out during the re-size.
        systemCapture->stopThread (3000);
        captureRing.prepare (size);
        peakLevels[0].exchange (0.0f);
        peakLevels[1].exchange (0.0f);
        systemCapture->startThread();
        return;
    }

    captureRing.prepare (size);

    if (! systemAudioActive.load())
    {
        analysisSampleRate.store (sampleRate);
        loudnessMeter.prepare (sampleRate);
    }

    peakLevels[0].exchange (0.0f);
    peakLevels[1].exchange (0.0f);
}

void KaveloAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    const float inGain = AudioPathRules::decibelsToGain (inputGainParam->load (std::memory_order_relaxed));
    if (inGain != 1.0f)
        buffer.applyGain (inGain);

    hostBlockMarker.enter();   // before the mode is read (see HostBlockMarker)
    if (numChannels > 0 && ! systemAudioActive.load())
    {
        hostBlockMarker.insideStep();
        const float* l = buffer.getReadPointer (0);
        const float* r = numChannels > 1 ? buffer.getReadPointer (1) : nullptr;

        // A mono buffer passes a null right channel, and the ring then stores the left one in
        // both.
        captureRing.write (l, r, numSamples);
        loudnessMeter.process (l, r, numSamples);

        const int peakChannels = std::min (2, numChannels);
        for (int c = 0; c < peakChannels; ++c)
        {
            const float peak = AudioPathRules::blockPeak (buffer.getReadPointer (c), numSamples);
            const float old = peakLevels[(size_t) c].load (std::memory_order_relaxed);
            // The fall is per block, not per second: an old level of 0.8 and a block peak of 0.5
            // give 0.68, then 0.578 if the next peak is 0.5 again.
            peakLevels[(size_t) c].store (AudioPathRules::decayPeak (old, peak), std::memory_order_relaxed);
        }

        if (numChannels == 1)
            peakLevels[1].store (peakLevels[0].load (std::memory_order_relaxed), std::memory_order_relaxed);
    }
    // Reached whether or not the step above ran, so each enter is paired with a leave.
    hostBlockMarker.leave();

    // With left 0.6 and right 0.2, mid puts 0.4 in both channels, and side puts 0.2 left and -0.2
    // right.
    const int mode = (int) channelModeParam->load (std::memory_order_relaxed);
    if (mode != ChannelMode::stereo && numChannels >= 2)
        AudioPathRules::applyChannelMode (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, mode);

    // The dim amount is a positive number of decibels, negated here: 20 becomes a gain of 0.1.
    const float dimGain = dimParam->load (std::memory_order_relaxed) > 0.5f
                              ? AudioPathRules::decibelsToGain (-dimAmountParam->load (std::memory_order_relaxed))
                              : 1.0f;
    // Multiplying the gains adds their decibels, so one pass over the buffer does both: dim 20
    // with output +6 is -14 dB, about 0.2.
    const float total = dimGain * AudioPathRules::decibelsToGain (outputGainParam->load (std::memory_order_relaxed));
    if (total != 1.0f)
        buffer.applyGain (total);
}

// Runs on the capture thread. A block of 0 frames is let through: it adds nothing to the ring, but
// the peak levels still fall by one step.
void KaveloAudioProcessor::processSystemAudioBlock (const float* left, const float* right, int numFrames, double sampleRate)
{
    if (numFrames < 0 || left == nullptr || right == nullptr)
        return;

    // The rate comes with each block, so a device running at another rate restarts the loudness
    // measurement at its first block.
    if (sampleRate != analysisSampleRate.load())
    {
        analysisSampleRate.store (sampleRate);
        loudnessMeter.prepare (sampleRate);
    }

    const float* l = left;
    const float* r = right;
    const float g = AudioPathRules::decibelsToGain (inputGainParam->load (std::memory_order_relaxed));

    if (g != 1.0f)
    {
        // The input samples are read-only, so the gained copy needs its own space. Both vectors
        // grow together, which is why testing the left one is enough.
        if ((int) scratchLeft.size() < numFrames)
        {
            // Grows only for a block larger than any before.
            scratchLeft.resize ((size_t) numFrames);
            scratchRight.resize ((size_t) numFrames);
        }

        for (int i = 0; i < numFrames; ++i)
        {
            scratchLeft[(size_t) i] = g * left[i];
            scratchRight[(size_t) i] = g * right[i];
        }

        // Taken after the resize, which may move the data.
        l = scratchLeft.data();
        r = scratchRight.data();
    }

    captureRing.write (l, r, numFrames);
    loudnessMeter.process (l, r, numFrames);

    peakLevels[0].store (AudioPathRules::decayPeak (peakLevels[0].load (std::memory_order_relaxed),
                                                    AudioPathRules::blockPeak (l, numFrames)),
                         std::memory_order_relaxed);
    peakLevels[1].store (AudioPathRules::decayPeak (peakLevels[1].load (std::memory_order_relaxed),
                                                    AudioPathRules::blockPeak (r, numFrames)),
                         std::memory_order_relaxed);
}

// Asking for the mode already in force starts and stops nothing, and only writes the property.
void KaveloAudioProcessor::setSystemAudioMode (bool on)
{
    if (on != systemAudioActive.load())
    {
        if (on)
        {
            systemCapture = createSystemAudioCapture();
            // Set before the thread starts, so that new host blocks already stay out of the ring
            // and meter when the capture begins to deliver.
            systemAudioActive.store (true);
            systemCapture->startThread();
        }
        else
        {
            auto capture = std::move (systemCapture);
            capture.reset();   // stops the thread, waiting up to 3000 ms
            const double rate = hostSampleRate.load();
            analysisSampleRate.store (rate);
            loudnessMeter.prepare (rate);
            // Cleared last: until then processBlock skips its analysis step, so the meter is
            // prepared with neither thread feeding it.
            systemAudioActive.store (false);
        }
    }

    // Only the property write is locked: a host's save must not wait for the capture
    // thread's stop above (up to 3 s).
    setStateProperty ("sysAudio", on);
}

std::unique_ptr<SystemAudioCapture> KaveloAudioProcessor::createSystemAudioCapture()
{
    // A processBlock that read the mode as off may still be in its ring and meter step:
    // the capture delivers nothing until that block has left it.
    auto deliver = [this, clear = false] (const float* l, const float* r, int n, double rate) mutable
    {
        // A failed wait drops this block and the next one tries again. Once it succeeds, clear
        // stays true for the life of this capture, so later blocks do not wait; a new capture
        // starts from false.
        if (! clear && ! (clear = hostBlockMarker.waitForBlockInFlight()))
            return;
        processSystemAudioBlock (l, r, n, rate);
    };

    return std::make_unique<SystemAudioCapture> (std::move (deliver),
                                                 captureBackendFactory != nullptr ? captureBackendFactory() : nullptr);
}

juce::AudioProcessorEditor* KaveloAudioProcessor::createEditor()
{
    return new KaveloAudioProcessorEditor (*this);
}

// The function JUCE's plugin wrappers call to make an instance, which the caller then owns.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KaveloAudioProcessor();
}

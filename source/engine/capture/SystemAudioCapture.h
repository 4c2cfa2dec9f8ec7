#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/** The thread that captures what the computer is playing and hands each block,
    de-interleaved into left and right, to onBlock (on this thread).

    The capture backend is not built yet: the thread runs and delivers nothing,
    so the views see silence. */
class SystemAudioCapture : public juce::Thread
{
public:
    using BlockCallback = std::function<void (const float* left, const float* right, int numFrames, double sampleRate)>;

    explicit SystemAudioCapture (BlockCallback callback);
    ~SystemAudioCapture() override;

    void run() override;

private:
    BlockCallback onBlock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemAudioCapture)
};

#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/capture/CaptureBackend.h"

/** The thread that captures what the computer is playing (the default playback device
    in loopback) and hands each block, de-interleaved into left and right, to onBlock
    on this thread.

    The loop retries the enumerator every 500 ms and the device every 400 ms, feeds
    silence after 250 ms without data, and follows the default device (checked every
    500 ms). One pass of it is runPass, a function of the backend and the clock, so
    tests drive it pass by pass; run only waits between passes. */
class SystemAudioCapture : public juce::Thread
{
public:
    using BlockCallback = std::function<void (const float* left, const float* right, int numFrames, double sampleRate)>;
    /** Milliseconds, counting on modulo 2^32 (the framework's millisecond counter). */
    using Clock = std::function<uint32_t()>;

    static constexpr int enumeratorRetryMs = 500;
    static constexpr int deviceRetryMs = 400;
    static constexpr int passMs = 10;
    static constexpr uint32_t silenceAfterMs = 250;
    static constexpr uint32_t deviceCheckMs = 500;

    /** A null backend takes the platform's; a null clock the framework's millisecond counter. */
    explicit SystemAudioCapture (BlockCallback callback,
                                 std::unique_ptr<CaptureBackend> backend = nullptr,
                                 Clock clock = nullptr);
    ~SystemAudioCapture() override;

    void run() override;

    /** The loop's start (the data clock begins now), one pass (returns the wait it wants,
        in ms) and its end (closes the device and releases the enumerator). */
    void beginRun();
    int runPass();
    void endRun();

    bool openDevice();
    void readAvailable();
    bool defaultDeviceChanged();
    void closeDevice();

    /** The device opened last (capture thread, or a test driving the passes). */
    const std::string& getDeviceId() const noexcept { return deviceId; }

    /** Frames of each silence block at a rate: 10 ms, at least 64. */
    static int silenceFramesFor (double rate) noexcept;

    /** The formats the loop accepts: 32-bit float. */
    static bool isAcceptedFormat (const CaptureBackend::MixFormat& format) noexcept;

private:
    BlockCallback onBlock;
    std::unique_ptr<CaptureBackend> backend;
    Clock clock;

    bool haveEnumerator = false;
    bool deviceOpen = false;
    std::string deviceId;
    double sampleRate = 48000.0;
    int channels = 2;
    uint32_t lastDeviceCheckMs = 0;
    uint32_t lastDataMs = 0;
    bool gotData = false;
    std::vector<float> left, right, silence;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemAudioCapture)
};

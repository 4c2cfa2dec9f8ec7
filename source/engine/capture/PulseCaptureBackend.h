#pragma once

#include "engine/capture/CaptureBackend.h"

#include <functional>
#include <string>
#include <vector>

struct pa_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

/** Loopback capture through the asynchronous libpulse API: the monitor source of the
    default sink, as a float32 record stream at the sink's rate and channels. It serves
    PulseAudio and PipeWire's pulse server alike.

    The main loop belongs to the capture thread and is only ever iterated with a bounded
    wait, so every call returns within its budget and on a stop request. How the loop's
    steps map:
      - the enumerator is the server connection (no autospawn); a failed connection is
        no enumerator, retried by the loop;
      - the default device id is the server's default sink name;
      - activating reads the sink's rate, channels and monitor and connects the record
        stream on that monitor; its format is the stream's own sample format;
      - a packet is one fragment of pa_stream_peek; a hole is a silent packet;
      - a failed stream (its sink removed, the server gone) is a stream error. */
class PulseCaptureBackend final : public CaptureBackend
{
public:
    PulseCaptureBackend();
    ~PulseCaptureBackend() override;

    bool createEnumerator() override;
    bool isEnumeratorAlive() override;
    void releaseEnumerator() override;
    bool getDefaultDeviceId (std::string& deviceId) override;
    bool activateClient (const std::string& deviceId, MixFormat& format) override;
    bool startLoopback (const MixFormat& format) override;
    bool getNextPacketSize (int& frames) override;
    bool getBuffer (Packet& packet) override;
    bool releaseBuffer (int frames) override;
    void closeClient() override;

    /** The longest any call waits for the server, in ms. */
    static constexpr int callBudgetMs = 50;

private:
    /** Dispatches what is ready without waiting. */
    void dispatchPending();
    /** Iterates the main loop until done() holds, the budget is spent or the thread is asked to stop. */
    bool iterateUntil (const std::function<bool()>& done);
    /** Waits for an operation; one that did not finish in time is cancelled. */
    bool finish (pa_operation* operation, const bool& done);
    bool contextReady() const;
    bool streamReady() const;

    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;

    size_t frameBytes = 0;
    bool holdingFragment = false;
    bool lastPeekEmpty = false;
    std::vector<float> aligned;   // a fragment copied when its data is not float-aligned
};

/*
 * Records the monitor source of a playback sink through libpulse's basic main loop, which advances
 * only while a method here runs it. Requests and state changes therefore finish inside
 * iterateUntil or dispatchPending, and the callbacks run on the calling thread. The order is
 * context, default sink name, record stream, then rounds of getNextPacketSize, getBuffer and
 * releaseBuffer. The loop, context and stream are shared by all of these steps and are released in
 * the reverse order of their creation.
 */
#include "engine/capture/PulseCaptureBackend.h"

#include <juce_core/juce_core.h>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

std::unique_ptr<CaptureBackend> createPlatformCaptureBackend()
{
    return std::make_unique<PulseCaptureBackend>();
}

namespace
{
    // Each poll waits at most this long, so a stop request is seen within it.
    constexpr int pollSliceUs = 5000;

    struct ServerInfoResult
    {
        bool done = false;
        std::string defaultSink;
    };

    // done means the reply has ended, found that it contained a usable sink. An unknown name ends
    // with done set and found still false, so activateClient tests both.
    struct SinkInfoResult
    {
        bool done = false;
        bool found = false;
        pa_sample_spec sampleFormat {};
        pa_channel_map map {};
        std::string monitor;
    };

    void onServerInfo (pa_context*, const pa_server_info* info, void* userdata)
    {
        auto& result = *static_cast<ServerInfoResult*> (userdata);
        if (info != nullptr && info->default_sink_name != nullptr)
            result.defaultSink = info->default_sink_name;
        // Set even without a server info or sink name, so the wait ends at once; the name then
        // stays empty and getDefaultDeviceId reports failure.
        result.done = true;
    }

    // libpulse calls this once per sink and then once more with a non-zero eol, which is negative
    // on an error. That last call carries no sink.
    void onSinkInfo (pa_context*, const pa_sink_info* info, int eol, void* userdata)
    {
        auto& result = *static_cast<SinkInfoResult*> (userdata);
        if (eol != 0)
        {
            result.done = true;
            return;
        }

        if (info != nullptr && ! result.found && info->monitor_source_name != nullptr)
        {
            result.found = true;
            result.sampleFormat = info->sample_spec;
            result.map = info->channel_map;
            // The info and its strings last only for the callback, so the name is copied into the
            // result.
            result.monitor = info->monitor_source_name;
        }
    }
}

PulseCaptureBackend::PulseCaptureBackend() = default;

PulseCaptureBackend::~PulseCaptureBackend()
{
    releaseEnumerator();
}

//==============================================================================
void PulseCaptureBackend::dispatchPending()
{
    // Never blocks: each round handles what is ready, and the first one with nothing to do, or
    // with an error, ends the loop.
    if (loop == nullptr)
        return;

    // Bounded: a server that floods the socket cannot hold the thread here.
    for (int i = 0; i < 64; ++i)
        if (pa_mainloop_iterate (loop, 0, nullptr) <= 0)
            break;
}

// Runs the main loop until done returns true. False means the time budget ran out, the thread was
// asked to stop, or the loop failed. done is tested first, so a condition that already holds
// succeeds without polling.
bool PulseCaptureBackend::iterateUntil (const std::function<bool()>& done)
{
    if (loop == nullptr)
        return false;

    const auto start = juce::Time::getMillisecondCounter();
    while (! done())
    {
        // The unsigned subtraction stays right when the millisecond counter wraps: from 4294967290
        // to 10 gives 16.
        const auto elapsedMs = (int) (juce::Time::getMillisecondCounter() - start);
        if (elapsedMs >= callBudgetMs || juce::Thread::currentThreadShouldExit())
            return false;

        // The last slice shrinks to what is left of the budget: with 3 ms to go, the poll waits at
        // most 3000 us instead of 5000.
        const int remainingUs = (callBudgetMs - elapsedMs) * 1000;
        if (pa_mainloop_prepare (loop, std::min (pollSliceUs, remainingUs)) < 0
            || pa_mainloop_poll (loop) < 0
            || pa_mainloop_dispatch (loop) < 0)
            return false;
    }
    return true;
}

// Waits for a request and consumes the caller's reference to it on every path. done is a reference
// to the flag the callback sets, so each test sees its present value.
bool PulseCaptureBackend::finish (pa_operation* operation, const bool& done)
{
    if (operation == nullptr)
        return false;

    // An operation can also end without its callback, for example when the connection drops.
    // Watching its state stops the wait early, and done, still false, makes the result a failure.
    const bool finished = iterateUntil ([&] { return done || pa_operation_get_state (operation) != PA_OPERATION_RUNNING; });

    // A late answer must not reach a result that lives on the caller's stack.
    if (pa_operation_get_state (operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel (operation);
    pa_operation_unref (operation);
    return finished && done;
}

bool PulseCaptureBackend::contextReady() const
{
    return context != nullptr && pa_context_get_state (context) == PA_CONTEXT_READY;
}

bool PulseCaptureBackend::streamReady() const
{
    return stream != nullptr && pa_stream_get_state (stream) == PA_STREAM_READY;
}

//==============================================================================
bool PulseCaptureBackend::createEnumerator()
{
    // A connection still in progress from an earlier call carries on; a failed one is dropped.
    if (context != nullptr && ! PA_CONTEXT_IS_GOOD (pa_context_get_state (context)))
        releaseEnumerator();

    if (loop == nullptr)
        loop = pa_mainloop_new();
    if (loop == nullptr)
        return false;

    if (context == nullptr)
    {
        context = pa_context_new (pa_mainloop_get_api (loop), "Kavelo Suite");
        if (context == nullptr)
            return false;

        // The server named by the environment or the client configuration; never a new one.
        if (pa_context_connect (context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        {
            releaseEnumerator();
            return false;
        }
    }

    // The result is ignored because the context's state decides. After a timeout the context may
    // still be connecting; it is kept, this call returns false and the next one goes on waiting
    // for it.
    iterateUntil ([this] { return ! PA_CONTEXT_IS_GOOD (pa_context_get_state (context))
                                  || pa_context_get_state (context) == PA_CONTEXT_READY; });

    if (! PA_CONTEXT_IS_GOOD (pa_context_get_state (context)))
    {
        releaseEnumerator();
        return false;
    }
    return contextReady();
}

bool PulseCaptureBackend::isEnumeratorAlive()
{
    // The context's state changes only while the loop runs, so a lost connection shows up after
    // dispatching.
    dispatchPending();
    return contextReady();
}

void PulseCaptureBackend::releaseEnumerator()
{
    // The stream belongs to the context and the context uses the loop's API, so the loop must be
    // freed last.
    closeClient();

    if (context != nullptr)
    {
        pa_context_disconnect (context);
        pa_context_unref (context);
        context = nullptr;
    }

    if (loop != nullptr)
    {
        pa_mainloop_free (loop);
        loop = nullptr;
    }
}

bool PulseCaptureBackend::getDefaultDeviceId (std::string& deviceId)
{
    if (! contextReady())
        return false;

    ServerInfoResult result;
    if (! finish (pa_context_get_server_info (context, onServerInfo, &result), result.done))
        return false;

    deviceId = result.defaultSink;
    return ! deviceId.empty();
}

bool PulseCaptureBackend::activateClient (const std::string& deviceId, MixFormat& format)
{
    // Drops the previous stream first, along with its fragment flags and frame size.
    closeClient();
    if (! contextReady())
        return false;

    SinkInfoResult sink;
    if (! finish (pa_context_get_sink_info_by_name (context, deviceId.c_str(), onSinkInfo, &sink), sink.done)
        || ! sink.found)
        return false;

    // Float frames at the sink's own rate and channels: the server converts the sample format only.
    pa_sample_spec wanted {};
    wanted.format = PA_SAMPLE_FLOAT32NE;
    wanted.rate = sink.sampleFormat.rate;
    wanted.channels = sink.sampleFormat.channels;
    if (! pa_sample_spec_valid (&wanted))
        return false;

    // A map that does not fit the wanted channel count is left out, and libpulse then uses its
    // default map.
    const pa_channel_map* map = pa_channel_map_compatible (&sink.map, &wanted) ? &sink.map : nullptr;
    stream = pa_stream_new (context, "System audio", &wanted, map);
    if (stream == nullptr)
        return false;

    pa_buffer_attr attr;
    std::memset (&attr, 0xff, sizeof (attr));   // (uint32_t) -1: the server's choice
    // Asks for fragments of about 10 ms: at 48000 Hz in stereo, 480 frames of 8 bytes make 3840
    // bytes.
    attr.fragsize = (uint32_t) pa_usec_to_bytes (10 * PA_USEC_PER_MSEC, &wanted);

    // The stream stays on this sink's monitor instead of being moved to another source, and the
    // source's latency is fitted to the fragment size.
    const auto flags = (pa_stream_flags_t) (PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_record (stream, sink.monitor.c_str(), &attr, flags) < 0)
    {
        closeClient();
        return false;
    }

    iterateUntil ([this] { return ! PA_STREAM_IS_GOOD (pa_stream_get_state (stream))
                                  || pa_stream_get_state (stream) == PA_STREAM_READY; });
    if (! streamReady())
    {
        closeClient();
        return false;
    }

    // Reports the format the stream really got. frameBytes comes from the same format, since every
    // later conversion from bytes to frames divides by it.
    const pa_sample_spec* actual = pa_stream_get_sample_spec (stream);
    format.bitsPerSample = (int) pa_sample_size (actual) * 8;
    format.isFloat = actual->format == PA_SAMPLE_FLOAT32NE;
    format.sampleRate = (double) actual->rate;
    format.channels = (int) actual->channels;
    frameBytes = pa_frame_size (actual);
    return true;
}

bool PulseCaptureBackend::startLoopback (const MixFormat&)
{
    // The record stream runs from its connection on.
    return streamReady() && frameBytes > 0;
}

bool PulseCaptureBackend::getNextPacketSize (int& frames)
{
    frames = 0;
    if (! contextReady() || ! streamReady())
        return false;

    // What is queued already is read first; the socket is only polled once it is drained.
    size_t readable = pa_stream_readable_size (stream);
    if (readable == 0)
    {
        dispatchPending();
        if (! contextReady() || ! streamReady())
            return false;
        readable = pa_stream_readable_size (stream);
    }
    // libpulse reports an error as (size_t) -1, which would otherwise pass for a huge amount of
    // waiting data.
    if (readable == (size_t) -1)
        return false;

    // An empty peek in this round means nothing more is there until the loop runs again.
    if (lastPeekEmpty)
    {
        // Cleared as it is used, so it hides the readable count for one call only. Without it, a
        // caller reading until 0 frames could keep peeking at nothing.
        lastPeekEmpty = false;
        return true;
    }

    // Counts everything readable, which can span several fragments; getBuffer hands out one
    // fragment and gives its own count.
    frames = (int) std::min (readable / frameBytes, (size_t) std::numeric_limits<int>::max());
    return true;
}

bool PulseCaptureBackend::getBuffer (Packet& packet)
{
    packet = {};
    if (! streamReady())
        return false;

    const void* data = nullptr;
    size_t bytes = 0;
    if (pa_stream_peek (stream, &data, &bytes) < 0)
        return false;

    if (bytes == 0)
    {
        // There is no fragment to drop here, so holdingFragment stays false; pa_stream_drop
        // without a peeked fragment fails and would look like a stream error.
        lastPeekEmpty = true;
        return true;
    }

    // Set for holes as well, because they too must be dropped before the next peek can move on.
    holdingFragment = true;
    packet.frames = (int) std::min (bytes / frameBytes, (size_t) std::numeric_limits<int>::max());

    if (data == nullptr)
    {
        packet.silent = true;   // a hole in the stream
        return true;
    }

    // Reading floats from an address that is not a multiple of their alignment is undefined, so
    // such a fragment is copied. The copy is a member and outlives this call, as the packet needs.
    if (reinterpret_cast<std::uintptr_t> (data) % alignof (float) != 0)
    {
        aligned.resize (bytes / sizeof (float));
        std::memcpy (aligned.data(), data, aligned.size() * sizeof (float));
        data = aligned.data();
    }

    packet.data = static_cast<const float*> (data);
    return true;
}

bool PulseCaptureBackend::releaseBuffer (int)
{
    // After an empty peek there is nothing to hand back, and that counts as success. Otherwise the
    // whole fragment is dropped, whatever frame count was passed.
    if (! holdingFragment)
        return true;

    holdingFragment = false;
    return stream != nullptr && pa_stream_drop (stream) == 0;
}

void PulseCaptureBackend::closeClient()
{
    if (stream != nullptr)
    {
        // A stream that failed or never connected is not disconnected, but its reference still has
        // to be released.
        if (PA_STREAM_IS_GOOD (pa_stream_get_state (stream)))
            pa_stream_disconnect (stream);
        pa_stream_unref (stream);
        stream = nullptr;
    }

    // These describe the closed stream; a leftover flag would make the next stream drop a fragment
    // it never peeked or skip its first data.
    holdingFragment = false;
    lastPeekEmpty = false;
    frameBytes = 0;
}

#pragma once

#include "engine/capture/CaptureBackend.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

/** A scripted capture backend: the test sets what the platform answers and reads back
    the calls the loop made, each with the clock's time. It locks around both, so a
    running capture thread and the test can share it. */
class FakeCaptureBackend final : public CaptureBackend
{
public:
    struct Script
    {
        int enumeratorFailures = 0;      // createEnumerator fails this many times first
        bool enumeratorAlive = true;
        bool defaultQueryFails = false;
        std::string defaultId = "speakers";
        MixFormat format { 32, true, 48000.0, 2 };
        bool streamFails = false;        // the next packet query reports a stream error
        int packetFrames = 0;            // frames of the one packet each pass finds (0: none)
        bool packetSilent = false;       // the packet carries the silent flag
        bool packetHole = false;         // the packet has no data
    };

    struct Calls
    {
        std::vector<uint32_t> enumeratorAttempts, defaultQueries, activations, starts, closes;
        std::vector<std::string> activatedIds;
    };

    /** Interleaved packet sample: channel c of frame i is c + (i + 1) / 1000. */
    static float sampleAt (int frame, int channel) { return (float) channel + (float) (frame + 1) / 1000.0f; }

    explicit FakeCaptureBackend (std::function<uint32_t()> clockToUse) : clock (std::move (clockToUse)) {}

    template <typename Edit>
    void edit (Edit&& change)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        change (script);
    }

    Calls calls() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return record;
    }

    bool createEnumerator() override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        record.enumeratorAttempts.push_back (clock());
        if (script.enumeratorFailures > 0)
        {
            --script.enumeratorFailures;
            return false;
        }
        return true;
    }

    bool isEnumeratorAlive() override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return script.enumeratorAlive;
    }

    void releaseEnumerator() override { closeClient(); }

    bool getDefaultDeviceId (std::string& deviceId) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        record.defaultQueries.push_back (clock());
        if (script.defaultQueryFails)
            return false;
        deviceId = script.defaultId;
        return ! deviceId.empty();
    }

    bool activateClient (const std::string& deviceId, MixFormat& format) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        record.activations.push_back (clock());
        record.activatedIds.push_back (deviceId);
        format = script.format;
        return true;
    }

    bool startLoopback (const MixFormat&) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        record.starts.push_back (clock());
        open = true;
        return true;
    }

    bool getNextPacketSize (int& frames) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (script.streamFails)
        {
            script.streamFails = false;
            return false;
        }
        // One packet per pass: after a packet was handed back, the next query finds none.
        frames = justReleased ? 0 : script.packetFrames;
        justReleased = false;
        return true;
    }

    bool getBuffer (Packet& packet) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const int channels = std::max (1, script.format.channels);
        data.resize ((size_t) (script.packetFrames * channels));
        for (int i = 0; i < script.packetFrames; ++i)
            for (int c = 0; c < channels; ++c)
                data[(size_t) (i * channels + c)] = sampleAt (i, c);

        packet.frames = script.packetFrames;
        packet.silent = script.packetSilent;
        packet.data = script.packetHole ? nullptr : data.data();
        return true;
    }

    bool releaseBuffer (int) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        justReleased = true;
        return true;
    }

    void closeClient() override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (open)
            record.closes.push_back (clock());
        open = false;
    }

private:
    std::function<uint32_t()> clock;
    mutable std::mutex mutex;
    Script script;
    Calls record;
    bool open = false;
    bool justReleased = false;
    std::vector<float> data;
};

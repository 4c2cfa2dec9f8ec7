#pragma once

#include <memory>
#include <string>

/** The platform calls the system-audio capture loop makes, one virtual function per
    step, so that the loop is written once and runs over any platform's loopback
    capture (and over a scripted backend in tests).

    Every call runs on the capture thread and never blocks for long: one that waits for
    an answer from the system gives up after a short budget (and on a stop request) and
    reports a failure, which the loop retries. */
class CaptureBackend
{
public:
    /** The format the stream delivers its frames in. */
    struct MixFormat
    {
        int bitsPerSample = 0;
        bool isFloat = false;
        double sampleRate = 0.0;
        int channels = 0;
    };

    /** One packet of interleaved frames, valid until releaseBuffer. A null data pointer
        or the silent flag means frames of silence. */
    struct Packet
    {
        const float* data = nullptr;
        int frames = 0;
        bool silent = false;
    };

    virtual ~CaptureBackend() = default;

    /** Creates the device enumerator (on PulseAudio: connects to the sound server);
        false while it cannot be had. */
    virtual bool createEnumerator() = 0;

    /** False once the enumerator has become unusable (the server went away). */
    virtual bool isEnumeratorAlive() = 0;

    /** Releases the enumerator (closing any stream first). */
    virtual void releaseEnumerator() = 0;

    /** The id of the default playback device; false when the query fails or there is none. */
    virtual bool getDefaultDeviceId (std::string& deviceId) = 0;

    /** Opens a client on a device and reads the format its stream delivers. */
    virtual bool activateClient (const std::string& deviceId, MixFormat& format) = 0;

    /** Sets up the shared loopback stream in that format and starts it. */
    virtual bool startLoopback (const MixFormat& format) = 0;

    /** Frames in the next waiting packet (0 when none); false on a stream error. */
    virtual bool getNextPacketSize (int& frames) = 0;

    /** Takes the next packet; false on a stream error. */
    virtual bool getBuffer (Packet& packet) = 0;

    /** Hands back the packet getBuffer gave; false on a stream error. */
    virtual bool releaseBuffer (int frames) = 0;

    /** Stops and releases the stream and the client, if any. */
    virtual void closeClient() = 0;
};

/** The capture backend of this platform: the default output's monitor through libpulse. */
std::unique_ptr<CaptureBackend> createPlatformCaptureBackend();

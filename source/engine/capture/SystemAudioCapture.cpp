#include "engine/capture/SystemAudioCapture.h"

#include <algorithm>
#include <cmath>

SystemAudioCapture::SystemAudioCapture (BlockCallback callback, std::unique_ptr<CaptureBackend> backendToUse, Clock clockToUse)
    : juce::Thread ("Kavelo System Audio"),
      onBlock (std::move (callback)),
      backend (backendToUse != nullptr ? std::move (backendToUse) : createPlatformCaptureBackend()),
      clock (clockToUse != nullptr ? std::move (clockToUse) : Clock ([] { return juce::Time::getMillisecondCounter(); }))
{
}

SystemAudioCapture::~SystemAudioCapture()
{
    stopThread (3000);
}

int SystemAudioCapture::silenceFramesFor (double rate) noexcept
{
    return std::max (64, (int) (rate * 0.01));
}

bool SystemAudioCapture::isAcceptedFormat (const CaptureBackend::MixFormat& format) noexcept
{
    // A rate that is not a positive number would reach the loudness meter's filter design.
    return format.isFloat && format.bitsPerSample == 32
        && std::isfinite (format.sampleRate) && format.sampleRate > 0.0;
}

//==============================================================================
void SystemAudioCapture::run()
{
    beginRun();

    while (! threadShouldExit())
    {
        const int waitMs = runPass();
        if (threadShouldExit())
            break;
        wait (waitMs);   // a stop request ends it early
    }

    endRun();
}

void SystemAudioCapture::beginRun()
{
    lastDataMs = clock();
}

int SystemAudioCapture::runPass()
{
    // A server that went away takes the enumerator with it: it is made again below.
    if (haveEnumerator && ! backend->isEnumeratorAlive())
    {
        closeDevice();
        backend->releaseEnumerator();
        haveEnumerator = false;
    }

    // Tried on every pass without one, so that a server that starts late or restarts is found.
    if (! haveEnumerator)
    {
        haveEnumerator = backend->createEnumerator();
        if (! haveEnumerator)
            return enumeratorRetryMs;
    }

    if (! deviceOpen && ! openDevice())
        return deviceRetryMs;

    readAvailable();

    const uint32_t now = clock();
    if (gotData)
    {
        gotData = false;
        lastDataMs = now;
    }
    else if ((uint32_t) (now - lastDataMs) > silenceAfterMs)
    {
        // lastDataMs stays: a silence block follows in every pass until data arrives again.
        const int n = silenceFramesFor (sampleRate);
        if ((int) silence.size() < n)
            silence.resize ((size_t) n, 0.0f);
        onBlock (silence.data(), silence.data(), n, sampleRate);
    }

    if ((uint32_t) (now - lastDeviceCheckMs) > deviceCheckMs)
    {
        lastDeviceCheckMs = now;
        if (defaultDeviceChanged())
            closeDevice();   // the next pass opens the new default device
    }

    return passMs;
}

void SystemAudioCapture::endRun()
{
    closeDevice();
    backend->releaseEnumerator();
    haveEnumerator = false;
}

//==============================================================================
bool SystemAudioCapture::openDevice()
{
    closeDevice();

    std::string id;
    if (! backend->getDefaultDeviceId (id))
        return false;
    deviceId = id;

    CaptureBackend::MixFormat format;
    if (! backend->activateClient (deviceId, format)
        || ! isAcceptedFormat (format)
        || ! backend->startLoopback (format))
    {
        closeDevice();
        return false;
    }

    sampleRate = format.sampleRate;
    channels = std::max (1, format.channels);
    deviceOpen = true;
    return true;
}

void SystemAudioCapture::readAvailable()
{
    if (! deviceOpen)
        return;

    int frames = 0;
    if (! backend->getNextPacketSize (frames))
    {
        closeDevice();
        return;
    }

    while (frames > 0 && ! threadShouldExit())
    {
        CaptureBackend::Packet packet;
        if (! backend->getBuffer (packet))
        {
            closeDevice();
            return;
        }

        if (packet.frames > 0)
        {
            const auto n = (size_t) packet.frames;
            left.resize (n);
            right.resize (n);

            if (packet.silent || packet.data == nullptr)
            {
                std::fill_n (left.begin(), n, 0.0f);
                std::fill_n (right.begin(), n, 0.0f);
            }
            else
            {
                // Channels beyond the second are left out; a mono device fills both sides.
                const auto stride = (size_t) channels;
                const size_t second = channels > 1 ? 1 : 0;
                for (size_t i = 0; i < n; ++i)
                {
                    left[i] = packet.data[i * stride];
                    right[i] = packet.data[i * stride + second];
                }
            }

            onBlock (left.data(), right.data(), packet.frames, sampleRate);
            gotData = true;
        }

        if (! backend->releaseBuffer (packet.frames) || ! backend->getNextPacketSize (frames))
        {
            closeDevice();
            return;
        }
    }
}

bool SystemAudioCapture::defaultDeviceChanged()
{
    // No answer, or no device at all, counts as a change: the stream is closed and
    // reopening is retried every 400 ms.
    std::string id;
    if (! backend->getDefaultDeviceId (id))
        return true;
    return ! id.empty() && id != deviceId;
}

void SystemAudioCapture::closeDevice()
{
    // deviceId stays: the default-device check compares against it.
    backend->closeClient();
    deviceOpen = false;
}

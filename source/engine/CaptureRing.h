#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** The stereo ring that hands the newest analysed samples to every view.

    One writer at a time (the audio thread, or the capture thread in system-audio
    mode) and any number of lock-free readers on the message thread. The writer
    stores a block's samples first and publishes the write index after them with
    a release store; readers load it with acquire, so every sample before the
    index they see is already in place.

    The write index counts every sample written since the last prepare, modulo
    2^32, and is masked only when indexing: the difference between two loads is
    the number of samples that arrived in between.

    Storage that a reader may still be copying from is never freed while the ring
    lives: when a prepare needs a larger capacity the new arrays are published
    with a single pointer swap and the old ones are retired, not released. */
class CaptureRing
{
public:
    CaptureRing();
    ~CaptureRing();

    /** Sizes the ring to the smallest power of two not below minimumSize (1 below 2),
        zeroes it and sets the write index to 0. Never concurrent with write. */
    void prepare (int minimumSize);

    /** Writer: appends n samples; right may be null (the left channel is used for both). */
    void write (const float* left, const float* right, int numSamples) noexcept;

    /** Reader: copies the numSamples samples that end offset samples before the newest one,
        oldest first. Writes zeros while the ring has no capacity. */
    void readLatest (float* leftOut, float* rightOut, int numSamples, int offset) const noexcept;

    /** Current capacity in samples (0 before the first prepare). */
    int getCapacity() const noexcept;

    /** The published write index (acquire). */
    uint32_t getWriteIndex() const noexcept { return writeIndex.load (std::memory_order_acquire); }

    /** Reader: how many of the newest samples are known to be zero in both channels (all
        written since the last block that held anything else, or since the prepare that
        zeroed the ring), at most silenceHorizon and a block; 0 when it cannot tell. */
    uint32_t getSilentSamples() const noexcept;

    /** The longest silence the ring counts: a ring that has held nothing else since it was
        made or prepared reads as this much silence, and a longer one stays at it, so that
        the count never wraps round however long the silence lasts. */
    static constexpr uint32_t silenceHorizon = 1u << 30;

    static int capacityFor (int minimumSize) noexcept;

private:
    struct Storage
    {
        explicit Storage (int size);
        std::unique_ptr<float[]> left, right;
        int capacity = 0;
        uint32_t mask = 0;
    };

    std::atomic<Storage*> storage { nullptr };
    std::vector<std::unique_ptr<Storage>> owned;   // current and retired storage, freed with the ring
    std::atomic<uint32_t> writeIndex { 0 };
    // The write index after the newest block that held a sample other than 0, never more
    // than silenceHorizon behind the write index; a new ring holds zeros only.
    std::atomic<uint32_t> soundEnd { 0u - silenceHorizon };

    CaptureRing (const CaptureRing&) = delete;
    CaptureRing& operator= (const CaptureRing&) = delete;
};

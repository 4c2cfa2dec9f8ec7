#include "engine/CaptureRing.h"

#include <algorithm>
#include <cstring>

CaptureRing::Storage::Storage (int size)
    : left (new float[(size_t) size]()),
      right (new float[(size_t) size]()),
      capacity (size),
      mask ((uint32_t) size - 1u)
{
}

CaptureRing::CaptureRing() = default;
CaptureRing::~CaptureRing() = default;

int CaptureRing::capacityFor (int minimumSize) noexcept
{
    if (minimumSize < 2)
        return 1;

    int capacity = 1;
    while (capacity < minimumSize && capacity < (1 << 30))
        capacity <<= 1;
    return capacity;
}

void CaptureRing::prepare (int minimumSize)
{
    const int capacity = capacityFor (minimumSize);
    auto* current = storage.load (std::memory_order_acquire);

    Storage* target = current;

    if (target == nullptr || target->capacity != capacity)
    {
        // A reader may still hold the old storage, so it is retired, never freed here.
        // A retired storage of the wanted size is taken back, so the number kept is
        // bounded by the number of distinct sizes.
        target = nullptr;
        for (auto& s : owned)
            if (s->capacity == capacity)
                target = s.get();

        if (target == nullptr)
        {
            owned.push_back (std::make_unique<Storage> (capacity));
            target = owned.back().get();
        }
    }

    // Refilled in place, without new storage.
    std::fill_n (target->left.get(), capacity, 0.0f);
    std::fill_n (target->right.get(), capacity, 0.0f);
    storage.store (target, std::memory_order_release);

    soundEnd.store (0u - silenceHorizon, std::memory_order_release);   // the zeros just written
    writeIndex.store (0, std::memory_order_release);
}

void CaptureRing::write (const float* left, const float* right, int numSamples) noexcept
{
    auto* s = storage.load (std::memory_order_relaxed);
    if (s == nullptr || numSamples <= 0)
        return;

    if (right == nullptr)
        right = left;

    uint32_t w = writeIndex.load (std::memory_order_relaxed);
    float* const l = s->left.get();
    float* const r = s->right.get();
    const uint32_t mask = s->mask;

    bool sound = false;
    for (int i = 0; i < numSamples; ++i, ++w)
    {
        l[w & mask] = left[i];
        r[w & mask] = right[i];
        sound = sound || left[i] != 0.0f || right[i] != 0.0f;   // a NaN counts as sound
    }

    // Before the write index, so that a reader that sees the index sees this too.
    if (sound)
        soundEnd.store (w, std::memory_order_release);
    else if (w - soundEnd.load (std::memory_order_relaxed) > silenceHorizon)
        soundEnd.store (w - silenceHorizon, std::memory_order_release);   // a long silence stays at the horizon
    writeIndex.store (w, std::memory_order_release);
}

uint32_t CaptureRing::getSilentSamples() const noexcept
{
    // The index first: the sound mark it shows is at least as new as the index. A mark
    // newer than the index (a block written in between) reads as nothing known.
    const uint32_t w = writeIndex.load (std::memory_order_acquire);
    const uint32_t end = soundEnd.load (std::memory_order_acquire);
    const auto silent = (int32_t) (w - end);
    return silent > 0 ? (uint32_t) silent : 0u;
}

void CaptureRing::readLatest (float* leftOut, float* rightOut, int numSamples, int offset) const noexcept
{
    if (numSamples <= 0)
        return;

    auto* s = storage.load (std::memory_order_acquire);
    if (s == nullptr || s->capacity == 0)
    {
        std::fill_n (leftOut, numSamples, 0.0f);
        std::fill_n (rightOut, numSamples, 0.0f);
        return;
    }

    const uint32_t end = writeIndex.load (std::memory_order_acquire);
    uint32_t r = end - (uint32_t) numSamples - (uint32_t) offset;
    const float* const l = s->left.get();
    const float* const rr = s->right.get();
    const uint32_t mask = s->mask;

    for (int i = 0; i < numSamples; ++i, ++r)
    {
        leftOut[i] = l[r & mask];
        rightOut[i] = rr[r & mask];
    }
}

int CaptureRing::getCapacity() const noexcept
{
    auto* s = storage.load (std::memory_order_acquire);
    return s != nullptr ? s->capacity : 0;
}

#include <gtest/gtest.h>

#include "engine/CaptureRing.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

TEST (CaptureRing, CapacityIsTheNextPowerOfTwo)
{
    struct Case { int minimum, capacity; };
    const Case cases[] { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 524288, 524288 }, { 524289, 1048576 } };
    for (auto c : cases)
    {
        CaptureRing ring;
        ring.prepare (c.minimum);
        EXPECT_EQ (ring.getCapacity(), c.capacity) << c.minimum;
    }
}

TEST (CaptureRing, ReadsZerosWithoutCapacityAndNothingForACountOfZero)
{
    CaptureRing ring;
    std::vector<float> l (8, 7.0f), r (8, 7.0f);
    ring.readLatest (l.data(), r.data(), 8, 0);
    EXPECT_EQ (l, std::vector<float> (8, 0.0f));
    EXPECT_EQ (r, std::vector<float> (8, 0.0f));

    ring.prepare (16);
    std::fill (l.begin(), l.end(), 7.0f);
    ring.readLatest (l.data(), r.data(), 0, 0);
    EXPECT_EQ (l[0], 7.0f);
    ring.readLatest (l.data(), r.data(), 8, 0);   // prepared but empty: zeros
    EXPECT_EQ (l, std::vector<float> (8, 0.0f));
}

TEST (CaptureRing, WrapsAroundAndReadsWithOffsets)
{
    CaptureRing ring;
    ring.prepare (8);
    std::vector<float> l (11), r (11);
    std::iota (l.begin(), l.end(), 1.0f);            // 1..11
    for (size_t i = 0; i < r.size(); ++i) r[i] = -l[i];
    ring.write (l.data(), r.data(), 5);
    ring.write (l.data() + 5, r.data() + 5, 6);      // wraps: the ring holds 4..11
    EXPECT_EQ (ring.getWriteIndex(), 11u);

    struct Case { int count, offset; std::vector<float> left; };
    const Case cases[] {
        { 3, 0, { 9, 10, 11 } },
        { 8, 0, { 4, 5, 6, 7, 8, 9, 10, 11 } },
        { 2, 3, { 7, 8 } },
        { 1, 7, { 4 } },
    };
    for (const auto& c : cases)
    {
        std::vector<float> outL ((size_t) c.count), outR ((size_t) c.count);
        ring.readLatest (outL.data(), outR.data(), c.count, c.offset);
        EXPECT_EQ (outL, c.left) << c.count << " @ " << c.offset;
        for (size_t i = 0; i < outR.size(); ++i)
            EXPECT_EQ (outR[i], -c.left[i]);
    }

    // A block without a right channel lands in both.
    const float mono[] { 42.0f };
    ring.write (mono, nullptr, 1);
    float a = 0, b = 0;
    ring.readLatest (&a, &b, 1, 0);
    EXPECT_EQ (a, 42.0f);
    EXPECT_EQ (b, 42.0f);
}

TEST (CaptureRing, WriteIndexCountsSamplesSincePrepare)
{
    // The difference between two loads is the number of samples that arrived in between.
    CaptureRing ring;
    ring.prepare (4);
    std::vector<float> block (4, 1.0f);
    const uint32_t before = ring.getWriteIndex();
    for (int i = 0; i < 1000; ++i)
        ring.write (block.data(), block.data(), 4);
    EXPECT_EQ (ring.getWriteIndex() - before, 4000u);

    ring.prepare (4);   // prepare starts the count again
    EXPECT_EQ (ring.getWriteIndex(), 0u);
}

// How many of the newest samples are known to be silent, after each write in turn: every
// sample since the last block that held anything but 0 in either channel (a NaN is not
// silence); a new or prepared ring holds zeros only and reads as silence at the horizon.
TEST (CaptureRing, CountsTheNewestSilentSamples)
{
    CaptureRing ring;
    EXPECT_EQ (ring.getSilentSamples(), CaptureRing::silenceHorizon);   // not prepared: reads zeros
    ring.prepare (1024);
    EXPECT_EQ (ring.getSilentSamples(), CaptureRing::silenceHorizon);

    const std::vector<float> zeros (100, 0.0f), minusZeros (100, -0.0f);
    std::vector<float> oneSample (100, 0.0f), nan (100, 0.0f);
    oneSample[99] = 1.0e-30f;
    nan[0] = std::numeric_limits<float>::quiet_NaN();

    struct Step { const std::vector<float>* left; const std::vector<float>* right; uint32_t silent; };
    const Step steps[] {
        { &zeros, &zeros, CaptureRing::silenceHorizon },          // still the prepare's zeros
        { &oneSample, &oneSample, 0 },
        { &zeros, &zeros, 100 }, { &minusZeros, &zeros, 200 },   // -0 is silence too
        { &zeros, &oneSample, 0 },                                // the block's last sample, one channel
        { &zeros, &zeros, 100 }, { &zeros, &zeros, 200 },
        { &nan, &zeros, 0 }, { &zeros, &zeros, 100 },
    };
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        ring.write (steps[i].left->data(), steps[i].right->data(), 100);
        EXPECT_EQ (ring.getSilentSamples(), steps[i].silent) << "after write " << i;
    }

    ring.write (oneSample.data(), nullptr, 100);   // the left channel for both
    EXPECT_EQ (ring.getSilentSamples(), 0u);
    ring.prepare (1024);
    EXPECT_EQ (ring.getSilentSamples(), CaptureRing::silenceHorizon);
    ring.write (zeros.data(), zeros.data(), 100);
    EXPECT_EQ (ring.getSilentSamples(), CaptureRing::silenceHorizon);
}

// Silence longer than the 32-bit write index can tell apart (2^31 samples, 12 hours at
// 48 kHz) stays counted as silence: the count stops at the horizon and never wraps to 0.
TEST (CaptureRing, ALongSilenceStaysCountedPastTheIndexRange)
{
    CaptureRing ring;
    ring.prepare (1024);
    const std::vector<float> one (1, 1.0f), zeros (1 << 16, 0.0f);
    ring.write (one.data(), one.data(), 1);

    const uint64_t total = (uint64_t (1) << 31) + 3 * zeros.size();
    uint64_t written = 0, wrongAt = 0;
    uint32_t wrongCount = 0;
    while (written < total && wrongAt == 0)
    {
        ring.write (zeros.data(), zeros.data(), (int) zeros.size());
        written += zeros.size();
        const uint64_t expected = std::min<uint64_t> (written, CaptureRing::silenceHorizon);
        if (ring.getSilentSamples() != expected)
        {
            wrongAt = written;
            wrongCount = ring.getSilentSamples();
        }
    }
    EXPECT_EQ (wrongAt, 0u) << "after " << wrongAt << " silent samples the ring counted " << wrongCount;
}

TEST (CaptureRing, GrowingKeepsEarlierStorageReadableAndSameSizeRefillsInPlace)
{
    CaptureRing ring;
    ring.prepare (8);
    const float x[] { 1, 2, 3 };
    ring.write (x, x, 3);

    ring.prepare (8);   // same capacity: zeros, count from 0
    float l[3], r[3];
    ring.readLatest (l, r, 3, 0);
    EXPECT_EQ (l[2], 0.0f);

    ring.prepare (1 << 12);
    EXPECT_EQ (ring.getCapacity(), 1 << 12);
    ring.prepare (8);   // back to a size used before
    EXPECT_EQ (ring.getCapacity(), 8);
    ring.write (x, x, 3);
    ring.readLatest (l, r, 3, 0);
    EXPECT_EQ (l[0], 1.0f);
    EXPECT_EQ (l[2], 3.0f);
}

TEST (CaptureRing, AReaderDuringAResizeNeverTouchesFreedStorage)
{
    // A reader copying while the ring grows and shrinks must never read released arrays:
    // every sample it sees is either a prepare's 0 or the writer's constant, never what
    // another allocation left in reused memory (the sanitizer build also sees the reads).
    constexpr float written = 0.625f;
    CaptureRing ring;
    ring.prepare (1024);
    std::atomic<bool> stop { false };
    std::atomic<long> reads { 0 }, strangers { 0 };
    std::thread reader ([&]
    {
        std::vector<float> l (16384), r (16384);
        while (! stop.load())
        {
            ring.readLatest (l.data(), r.data(), 16384, 17);
            for (size_t i = 0; i < l.size(); ++i)
                if ((l[i] != 0.0f && l[i] != written) || (r[i] != 0.0f && r[i] != -written))
                    strangers.fetch_add (1);
            reads.fetch_add (1);
        }
    });

    const std::vector<float> left (3000, written), right (3000, -written);
    for (int i = 0; i < 2000; ++i)
    {
        ring.prepare (1024 << (i % 6));
        ring.write (left.data(), right.data(), (int) left.size());
        // Arrays of the replaced storage's size: they would take its memory, had it been freed.
        const size_t replaced = (size_t) (1024 << ((i + 5) % 6));
        std::vector<float> churnLeft (replaced, 9.0f), churnRight (replaced, 9.0f);
        asm volatile ("" : : "g" (churnLeft.data()), "g" (churnRight.data()) : "memory");
        if (i % 20 == 0)
            while (reads.load() < i / 20 + 1)
                std::this_thread::yield();
    }

    stop.store (true);
    reader.join();
    EXPECT_EQ (ring.getCapacity(), 1024 << (1999 % 6));
    EXPECT_GE (reads.load(), 100);
    EXPECT_EQ (strangers.load(), 0);
}

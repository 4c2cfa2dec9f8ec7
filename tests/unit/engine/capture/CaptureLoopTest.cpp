// The capture loop driven pass by pass over a scripted backend and a fake clock: what it
// delivers, when it retries, when it follows the default device, and that it stops.
#include <gtest/gtest.h>

#include "engine/capture/SystemAudioCapture.h"
#include "tests/unit/engine/capture/FakeCaptureBackend.h"

#include <memory>
#include <thread>

namespace
{
    // Tests of SystemAudioCapture's pass timing, mostly without a thread: a rig keeps a number as
    // the clock, calls runPass and moves the clock on by the wait that call returns, so hours of
    // waiting or a counter wrap cost no real time. Between runs a test edits the fake backend's
    // script, then compares the times of the recorded calls and of the delivered blocks, both
    // counted from the start. The last test starts the real thread on the real clock and measures
    // how long stopping takes.
    struct Delivered
    {
        uint32_t at;
        int frames;
        double rate;
        std::vector<float> left, right;
    };

    /** A capture whose clock is `now`, advanced by the wait each pass asks for. */
    struct LoopRig
    {
        // The lambdas below hold `this`, so a rig must stay where it was built. An empty setUp
        // leaves the script's defaults: a float stereo device at 48 kHz that opens but has no
        // packets.
        explicit LoopRig (uint32_t start, std::function<void (FakeCaptureBackend::Script&)> setUp = {})
            : now (start), t0 (start)
        {
            auto backend = std::make_unique<FakeCaptureBackend> ([this] { return now; });
            // The raw pointer is taken before ownership moves into the capture, so tests can still
            // edit the script and read the calls.
            fake = backend.get();
            if (setUp)
                fake->edit (setUp);

            // `now` moves on after runPass returns, so a block's stamp is the time of the pass
            // that delivered it.
            capture = std::make_unique<SystemAudioCapture> (
                [this] (const float* l, const float* r, int n, double rate)
                { blocks.push_back ({ now, n, rate, { l, l + n }, { r, r + n } }); },
                std::move (backend), [this] { return now; });
            // Takes the place of starting the thread: the test itself then makes each pass.
            capture->beginRun();
        }

        /** Runs passes until `ms` after the start have gone by. */
        void runUntil (uint32_t ms)
        {
            // The signed difference holds across the wrap: from 0xFFFFFFFB with ms = 1000 the end
            // wraps to 995, and 995 - 0xFFFFFFFB is still 1000. A pass due exactly at the end is
            // not run, and a long last wait can leave `now` beyond it.
            while ((int32_t) (t0 + ms - now) > 0)
                now += (uint32_t) capture->runPass();
        }

        /** Times since the start. */
        std::vector<uint32_t> relative (const std::vector<uint32_t>& times) const
        {
            // Unsigned subtraction gives the elapsed time even when t is a small number after the
            // wrap and t0 a large one before it.
            std::vector<uint32_t> out;
            for (auto t : times)
                out.push_back (t - t0);
            return out;
        }

        std::vector<uint32_t> blockTimes() const
        {
            std::vector<uint32_t> out;
            for (auto& b : blocks)
                out.push_back (b.at - t0);
            return out;
        }

        // Members go in reverse order: the capture first, while the clock and the block list its
        // lambdas use still exist.
        uint32_t now, t0;
        FakeCaptureBackend* fake = nullptr;
        std::vector<Delivered> blocks;
        std::unique_ptr<SystemAudioCapture> capture;
    };

    // Both ends are included: from 0 to 990 by 10 gives 100 times.
    std::vector<uint32_t> everyPass (uint32_t from, uint32_t to, uint32_t step)
    {
        std::vector<uint32_t> out;
        for (uint32_t t = from; t <= to; t += step)
            out.push_back (t);
        return out;
    }
}

// Every timing case runs from an ordinary start and from starts just before the
// millisecond counter wraps at 2^32: the timings must not change.
class CaptureLoop : public ::testing::TestWithParam<uint32_t> {};
// The second start wraps 701 ms into the run, the third after 5 ms, between the first pass and one
// 10 ms later.
INSTANTIATE_TEST_SUITE_P (ClockStarts, CaptureLoop, ::testing::Values (1000u, 0xFFFFFFFFu - 700u, 0xFFFFFFFFu - 4u));

TEST_P (CaptureLoop, RefusesEveryFormatButThirtyTwoBitFloatAndRetriesEvery400Ms)
{
    const CaptureBackend::MixFormat refused[] {
        { 16, false, 48000.0, 2 }, { 32, false, 48000.0, 2 }, { 24, false, 44100.0, 2 },
        { 64, true, 48000.0, 2 }, { 32, true, 0.0, 2 },
    };
    for (auto format : refused)
    {
        // Packets are on offer, so an empty block list shows the refusal and not a lack of data.
        LoopRig rig (GetParam(), [&] (auto& s) { s.format = format; s.packetFrames = 32; });
        rig.runUntil (1700);
        const auto calls = rig.fake->calls();
        EXPECT_EQ (rig.relative (calls.activations), (std::vector<uint32_t> { 0, 400, 800, 1200, 1600 }))
            << format.bitsPerSample << (format.isFloat ? " float" : " int") << " at " << format.sampleRate;
        // The format is known from the activation, so a refusal comes before the stream is
        // started.
        EXPECT_TRUE (calls.starts.empty());
        EXPECT_TRUE (rig.blocks.empty()) << "not even silence";
    }
}

TEST_P (CaptureLoop, DeinterleavesTheFirstTwoChannelsAndCopiesAMonoDevice)
{
    struct Case { int channels, rightFrom; };
    // rightFrom is the channel expected on the right: 1 where there are two or more, otherwise 0,
    // the same as the left.
    const Case cases[] { { 2, 1 }, { 1, 0 }, { 0, 0 }, { 6, 1 } };   // 0 channels is taken as 1
    for (auto c : cases)
    {
        LoopRig rig (GetParam(), [&] (auto& s) { s.format.channels = c.channels; s.packetFrames = 5; });
        // Exactly one pass, at 0, hence one block.
        rig.runUntil (1);
        ASSERT_EQ (rig.blocks.size(), 1u) << c.channels;
        const auto& b = rig.blocks[0];
        EXPECT_EQ (b.frames, 5);
        EXPECT_EQ (b.rate, 48000.0);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (b.left[(size_t) i], FakeCaptureBackend::sampleAt (i, 0)) << c.channels;
            EXPECT_EQ (b.right[(size_t) i], FakeCaptureBackend::sampleAt (i, c.rightFrom)) << c.channels;
        }
    }
}

TEST_P (CaptureLoop, SilentPacketsAndHolesAreZerosOfTheirLengthAndCountAsData)
{
    for (bool hole : { false, true })
    {
        // The silent packet still carries non-zero samples, so zeros prove that the flag is
        // obeyed; the hole has a null pointer and no flag.
        LoopRig rig (GetParam(), [&] (auto& s) { s.packetFrames = 7; s.packetSilent = ! hole; s.packetHole = hole; });
        rig.runUntil (1000);
        EXPECT_EQ (rig.blockTimes(), everyPass (0, 990, 10)) << "one packet a pass, no silence blocks between";
        for (auto& b : rig.blocks)
        {
            ASSERT_EQ (b.frames, 7);
            EXPECT_EQ (b.left, std::vector<float> (7, 0.0f));
            EXPECT_EQ (b.right, std::vector<float> (7, 0.0f));
        }
    }
}

TEST_P (CaptureLoop, AnOpenDeviceWithoutPacketsGivesSilenceAfter250MsInEveryPass)
{
    struct Case { double rate; int frames; };
    // Silence blocks last 10 ms, 480 or 441 frames, but have at least 64: 6000 Hz would give 60.
    const Case cases[] { { 48000.0, 480 }, { 44100.0, 441 }, { 6000.0, 64 } };
    for (auto c : cases)
    {
        LoopRig rig (GetParam(), [&] (auto& s) { s.format.sampleRate = c.rate; });
        rig.runUntil (1000);
        // Counted from the opening at 0, the pass at 250 is not yet late enough, so 260 is the
        // first.
        EXPECT_EQ (rig.blockTimes(), everyPass (260, 990, 10)) << c.rate;
        for (auto& b : rig.blocks)
        {
            ASSERT_EQ (b.frames, c.frames);
            EXPECT_EQ (b.rate, c.rate);
            EXPECT_EQ (b.left, std::vector<float> (b.left.size(), 0.0f));
        }
    }

    // Data moves the clock of the last data; silence blocks do not, so they follow in every pass.
    LoopRig rig (GetParam(), [] (auto& s) { s.packetFrames = 100; });
    rig.runUntil (300);
    rig.fake->edit ([] (auto& s) { s.packetFrames = 0; });
    rig.runUntil (1000);
    ASSERT_FALSE (rig.blocks.empty());
    // Length tells the two kinds apart: packets have 100 frames, silence at 48 kHz has 480.
    std::vector<uint32_t> silenceTimes;
    for (auto& b : rig.blocks)
        if (b.frames == 480)
            silenceTimes.push_back (b.at - rig.t0);
    EXPECT_EQ (silenceTimes, everyPass (290 + 260, 990, 10));   // the last packet came at 290
}

TEST_P (CaptureLoop, FollowsTheDefaultDeviceAtTheNextCheck)
{
    // Checks at the first pass and then at the first pass more than 500 ms after the last.
    LoopRig rig (GetParam());
    // The checks fall at 0, 510 and 1020, since at 500 not more than 500 ms have passed. The
    // change made at 600 is therefore seen at 1020, and the pass 10 ms later reopens.
    rig.runUntil (600);
    rig.fake->edit ([] (auto& s) { s.defaultId = "headphones"; });
    rig.runUntil (3000);

    const auto calls = rig.fake->calls();
    EXPECT_EQ (rig.relative (calls.closes), (std::vector<uint32_t> { 1020 }));
    EXPECT_EQ (rig.relative (calls.activations), (std::vector<uint32_t> { 0, 1030 }));
    EXPECT_EQ (calls.activatedIds, (std::vector<std::string> { "speakers", "headphones" }));
    EXPECT_EQ (rig.capture->getDeviceId(), "headphones");
}

TEST_P (CaptureLoop, AFailedDefaultQueryClosesAndReopensEvery400Ms)
{
    LoopRig rig (GetParam());
    rig.runUntil (600);
    rig.fake->edit ([] (auto& s) { s.defaultQueryFails = true; });
    // The pass at 1830 fails and asks for 400 ms, so the clock already stands at 2230 when the
    // query is mended, and that pass opens the device.
    rig.runUntil (2000);
    rig.fake->edit ([] (auto& s) { s.defaultQueryFails = false; });
    rig.runUntil (2500);

    const auto calls = rig.fake->calls();
    EXPECT_EQ (rig.relative (calls.closes), (std::vector<uint32_t> { 1020 }));
    EXPECT_EQ (rig.relative (calls.activations), (std::vector<uint32_t> { 0, 2230 }));
    std::vector<uint32_t> retries;
    for (auto t : rig.relative (calls.defaultQueries))
        if (t > 1020 && t < 2230)
            retries.push_back (t);
    EXPECT_EQ (retries, (std::vector<uint32_t> { 1030, 1430, 1830 }));
    for (auto t : rig.blockTimes())
        EXPECT_FALSE (t > 1020 && t < 2230) << "a block at " << t << " while closed";
}

TEST_P (CaptureLoop, RetriesTheEnumeratorEvery500MsAndMakesALostOneAgain)
{
    {
        LoopRig rig (GetParam(), [] (auto& s) { s.enumeratorFailures = 2; });
        rig.runUntil (1200);
        const auto calls = rig.fake->calls();
        EXPECT_EQ (rig.relative (calls.enumeratorAttempts), (std::vector<uint32_t> { 0, 500, 1000 }));
        // The third attempt succeeds and the device is opened in the same pass.
        EXPECT_EQ (rig.relative (calls.activations), (std::vector<uint32_t> { 1000 }));
    }

    // A server that goes away: closed, the enumerator made again on the next passes.
    LoopRig rig (GetParam());
    rig.runUntil (300);
    // The pass at 300 finds the enumerator dead, closes, and tries at once to make another; that
    // one scripted failure puts the next attempt at 800.
    rig.fake->edit ([] (auto& s) { s.enumeratorAlive = false; s.enumeratorFailures = 1; });
    rig.runUntil (700);
    // Making an enumerator does not reset the fake's flag, so the test sets it back before the
    // pass at 800.
    rig.fake->edit ([] (auto& s) { s.enumeratorAlive = true; });
    rig.runUntil (1000);
    const auto calls = rig.fake->calls();
    EXPECT_EQ (rig.relative (calls.closes), (std::vector<uint32_t> { 300 }));
    EXPECT_EQ (rig.relative (calls.enumeratorAttempts), (std::vector<uint32_t> { 0, 300, 800 }));
    EXPECT_EQ (rig.relative (calls.activations), (std::vector<uint32_t> { 0, 800 }));
}

TEST_P (CaptureLoop, AStreamErrorClosesAndTheNextPassReopens)
{
    LoopRig rig (GetParam(), [] (auto& s) { s.packetFrames = 16; });
    rig.runUntil (300);
    // The fake clears this flag when it reports the error, so the reopened stream works.
    rig.fake->edit ([] (auto& s) { s.streamFails = true; });
    rig.runUntil (500);
    const auto calls = rig.fake->calls();
    EXPECT_EQ (rig.relative (calls.closes), (std::vector<uint32_t> { 300 }));
    // One ordinary 10 ms wait, not the 400 ms of a failed opening.
    EXPECT_EQ (rig.relative (calls.activations), (std::vector<uint32_t> { 0, 310 }));
}

TEST (CaptureLoopThread, StopsWithin100MsInEveryState)
{
    struct Case { const char* state; std::function<void (FakeCaptureBackend::Script&)> setUp; };
    const Case cases[] {
        { "no enumerator", [] (auto& s) { s.enumeratorFailures = 1000000; } },
        { "format refused", [] (auto& s) { s.format.bitsPerSample = 16; s.format.isFloat = false; } },
        { "default query failing", [] (auto& s) { s.defaultQueryFails = true; } },
        { "open, no packets", [] (auto&) {} },
        { "streaming", [] (auto& s) { s.packetFrames = 480; } },
    };
    for (auto& c : cases)
    {
        auto backend = std::make_unique<FakeCaptureBackend> ([] { return juce::Time::getMillisecondCounter(); });
        backend->edit (c.setUp);
        // Atomic because the capture thread counts; declared before the capture so that it
        // outlives it.
        std::atomic<int> delivered { 0 };
        SystemAudioCapture capture ([&] (const float*, const float*, int, double) { ++delivered; }, std::move (backend));
        capture.startThread();
        // Long enough for the open device to have begun its silence after 250 ms, yet still inside
        // the first 500 ms enumerator wait: sleeping that out would take about 180 ms more and
        // break the limit below.
        std::this_thread::sleep_for (std::chrono::milliseconds (320));

        const auto start = juce::Time::getMillisecondCounterHiRes();
        // True means that the thread ended by itself; JUCE returns false when the timeout runs
        // out.
        EXPECT_TRUE (capture.stopThread (3000));
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 100.0) << c.state;
        EXPECT_FALSE (capture.isThreadRunning());
    }
}

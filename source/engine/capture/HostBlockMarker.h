#pragma once

#include <atomic>
#include <cstdint>

/** Marks a host block (processBlock) in flight around its reading of the system-audio
    flag and its ring, meter and peak step, so that the capture thread can wait for a
    block that read the flag as off before it becomes the writer.

    The audio thread only counts, it never waits: enter makes the count odd, leave even
    again (one audio thread at a time, as hosts call processBlock). The capture thread
    reads the count once after the flag was set; when a block is in flight it waits for
    that block to leave. Every later block was entered after the flag was set and so
    reads it as on. enter, the flag's store and load and the capture's first read are
    sequentially consistent for this reason. */
class HostBlockMarker
{
public:
    /** Audio thread: before the flag is read, and after the step. */
    void enter() noexcept { sequence.fetch_add (1, std::memory_order_seq_cst); }
    void leave() noexcept { sequence.fetch_add (1, std::memory_order_release); }

    /** Audio thread, inside the step: calls the test hook when one is set. */
    void insideStep() noexcept
    {
        if (auto* hook = stepHook.load (std::memory_order_acquire))
            hook (stepHookContext.load (std::memory_order_acquire));
    }

    /** Capture thread: returns once no block that may have read the flag as off is
        still inside its step (at once when none is in flight); false when the thread
        was asked to stop first. */
    bool waitForBlockInFlight() const;

    /** A seam for tests: a function called inside every host block's step. */
    void setStepHook (void (*hook) (void*), void* context) noexcept
    {
        stepHookContext.store (context, std::memory_order_release);
        stepHook.store (hook, std::memory_order_release);
    }

private:
    std::atomic<uint32_t> sequence { 0 };
    std::atomic<void (*) (void*)> stepHook { nullptr };
    std::atomic<void*> stepHookContext { nullptr };
};

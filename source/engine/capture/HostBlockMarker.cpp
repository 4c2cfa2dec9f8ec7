#include "engine/capture/HostBlockMarker.h"

#include <juce_core/juce_core.h>

bool HostBlockMarker::waitForBlockInFlight() const
{
    const uint32_t seen = sequence.load (std::memory_order_seq_cst);
    if ((seen & 1u) == 0)
        return true;

    // That block leaves within its step's time; the wait is the capture thread's own.
    while (sequence.load (std::memory_order_acquire) == seen)
    {
        if (juce::Thread::currentThreadShouldExit())
            return false;

        if (auto* thread = juce::Thread::getCurrentThread())
            thread->wait (1);
        else
            juce::Thread::sleep (1);
    }
    return true;
}

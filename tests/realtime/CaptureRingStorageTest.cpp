#include <gtest/gtest.h>

#include "engine/CaptureRing.h"
#include "tests/realtime/AllocationGuard.h"

// Storage a reader may still hold is retired, not freed, so a ring that a host prepares
// again and again must take back what it retired: once each size exists, alternating
// prepares allocate nothing, however often they come (at most one buffer per size is kept).
TEST (CaptureRingStorage, AlternatingPreparesTakeBackTheirRetiredStorage)
{
    CaptureRing ring;
    ring.prepare (524288);
    ring.prepare (1048576);
    ring.prepare (4096);

    AllocationGuard guard;
    for (int i = 0; i < 30; ++i)
        ring.prepare (i % 3 == 0 ? 524288 : (i % 3 == 1 ? 1048576 : 4000));
    EXPECT_EQ (guard.allocations(), 0);
    EXPECT_EQ (ring.getCapacity(), 4096);
}

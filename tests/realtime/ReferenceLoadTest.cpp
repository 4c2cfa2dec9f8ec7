#include <gtest/gtest.h>

#include "tests/realtime/AllocationGuard.h"
#include "tests/support/ReferenceFixtures.h"
#include "views/reference/ReferenceCurve.h"

// A forged header is refused before anything is sized from it: 32767 channels would
// otherwise size a 1 GiB read buffer, 65535 (read as 4294967295) worse still. Files at the
// limits load, and the largest block they take stays within the analysis's own 64 MB.
TEST (ReferenceLoad, ForgedHeadersAllocateNothingLarge)
{
    ReferenceFixtures::ScratchFolder scratch;
    constexpr int frames = 2 * 8192;
    constexpr std::size_t small = 1 << 20;

    struct Case { const char* name; uint16_t channels; uint32_t rate; uint32_t dataBytes; bool loads; std::size_t limit; };
    for (auto c : { Case { "rate.wav", 1, 2147483647u, 0xFFFFFFFFu, false, small },
                    Case { "c257.wav", 257, 48000, 0xFFFFFFFFu, false, small },
                    Case { "c32767.wav", 32767, 48000, 0xFFFFFFFFu, false, small },
                    Case { "c65535.wav", 65535, 48000, 0xFFFFFFFFu, false, small },
                    Case { "slow.wav", 1, 1, 2 * frames, true, small },
                    Case { "wide.wav", 256, 48000, 256u * 2u * frames, true, 64u << 20 } })
    {
        const auto file = scratch.file (c.name);
        ASSERT_TRUE (ReferenceFixtures::writeForgedWav (file, c.channels, c.rate, c.dataBytes));
        ReferenceCurve curve;

        AllocationGuard guard;
        EXPECT_EQ (curve.loadFromFile (file), c.loads) << c.name;
        EXPECT_LE (guard.largestAllocation(), c.limit) << c.name;
    }
}

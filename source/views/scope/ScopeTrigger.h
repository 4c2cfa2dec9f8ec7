#pragma once

#include "views/shared/SignalRules.h"

/** The rising zero crossing that the triggered trace starts at: the first index i from 1
    below searchEnd whose mixed sample is above zero while the one before it is at or below
    zero; 0 when there is none. */
inline int findRisingZeroCrossing (int channelMode, const float* left, const float* right, int searchEnd) noexcept
{
    if (searchEnd < 2)
        return 0;

    float previous = mixForChannelMode (channelMode, left[0], right[0]);

    for (int i = 1; i < searchEnd; ++i)
    {
        const float current = mixForChannelMode (channelMode, left[i], right[i]);

        if (previous <= 0.0f && current > 0.0f)
            return i;

        previous = current;
    }

    return 0;
}

/*
 * Puts the displayed loudness readings back to their empty values one by one, and raises
 * resetRequested only after all of them.
 */
#include "engine/loudness/LoudnessReset.h"

#include "engine/loudness/LoudnessMeter.h"

void requestLoudnessReset (LoudnessMeter& meter) noexcept
{
    meter.integratedLufs.exchange (-100.0f);
    meter.momentaryMaxLufs.exchange (-100.0f);
    meter.shortTermMaxLufs.exchange (-100.0f);
    meter.truePeak.exchange (0.0f);
    meter.loudnessRange.exchange (0.0f);
    meter.gatedBlockCount.exchange (0);
    meter.resetRequested.exchange (true);
}

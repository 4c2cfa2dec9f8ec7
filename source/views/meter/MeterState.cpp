/*
 * Moves the meter's drawing state on by one frame and tells whether two states would look the
 * same. apply copies the fresh levels of the meters in use, then runs the same peak and RMS values
 * through the ballistics, whose results are stored back here as the starting point for the next
 * frame. It therefore has to run once per frame, while drawsLike changes nothing.
 */
#include "views/meter/MeterState.h"

namespace
{
    /** The label texts, made once so that a frame assigns shared strings and allocates nothing. */
    const juce::String& labelText (char label)
    {
        static const juce::String l ("L"), r ("R"), m ("M"), s ("S");
        switch (label)
        {
            case 'L': return l;
            case 'M': return m;
            case 'S': return s;
            // Any other character, not just 'R', gets the right label.
            default:  return r;
        }
    }
}

void MeterState::apply (const MeterMeasurement& m, const MeterBallistics& rates)
{
    meterCount = m.meterCount;

    // The state's arrays hold two entries, so the count must not exceed 2.
    for (int i = 0; i < meterCount; ++i)
    {
        const float p = m.peakDb[i], r = m.rmsDb[i];
        rmsDb[i] = r;
        peakDb[i] = p;
        meterLabels[i] = labelText (m.labels[i]);
        peakHoldDb[i] = rates.stepPeakHold (peakHoldDb[i], p);
        clipLevel[i] = rates.stepClip (clipLevel[i], p);
        peakFallDb[i] = rates.stepPeakFall (peakFallDb[i], p);
        rmsBarDb[i] = rates.stepRmsBar (rmsBarDb[i], r);
        rmsSlowDb[i] = rates.stepRmsSlow (rmsSlowDb[i], r);
    }

    // With one meter the mid, side and mean values stay as they were, and the mean ballistics
    // later resume from there.
    if (meterCount == 2)
    {
        midRmsDb = m.midRmsDb;
        sideRmsDb = m.sideRmsDb;
        midPeakDb = m.midPeakDb;
        sidePeakDb = m.sidePeakDb;
        meanRmsDb = rates.stepMeanRms (meanRmsDb, m.meanRmsDb);
        meanRmsHoldDb = rates.stepMeanRmsHold (meanRmsHoldDb, m.meanRmsDb);
    }
}

bool MeterState::drawsLike (const MeterState& o) const noexcept
{
    // The comparison is exact, and a NaN differs even from itself, so a state holding one in a
    // compared value is not alike to its own copy.
    const auto same2 = [] (const float (&a)[2], const float (&b)[2]) { return a[0] == b[0] && a[1] == b[1]; };
    const auto& l = loudness;
    const auto& k = o.loudness;
    return meterCount == o.meterCount && same2 (rmsDb, o.rmsDb) && same2 (peakDb, o.peakDb)
        && same2 (peakHoldDb, o.peakHoldDb) && same2 (clipLevel, o.clipLevel) && same2 (peakFallDb, o.peakFallDb)
        && same2 (rmsBarDb, o.rmsBarDb) && same2 (rmsSlowDb, o.rmsSlowDb) && meanRmsDb == o.meanRmsDb
        && meanRmsHoldDb == o.meanRmsHoldDb && midRmsDb == o.midRmsDb && sideRmsDb == o.sideRmsDb
        && midPeakDb == o.midPeakDb && sidePeakDb == o.sidePeakDb && speed == o.speed && vuRefDb == o.vuRefDb
        && focusMode == o.focusMode && kOffsetDb == o.kOffsetDb
        && meterLabels[0] == o.meterLabels[0] && meterLabels[1] == o.meterLabels[1]
        && l.momentaryLufs == k.momentaryLufs && l.shortTermLufs == k.shortTermLufs
        && l.integratedLufs == k.integratedLufs && l.momentaryMaxLufs == k.momentaryMaxLufs
        && l.shortTermMaxLufs == k.shortTermMaxLufs && l.truePeakDb == k.truePeakDb
        && l.loudnessRangeLu == k.loudnessRangeLu;
}

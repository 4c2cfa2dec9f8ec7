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
            default:  return r;
        }
    }
}

void MeterState::apply (const MeterMeasurement& m, const MeterBallistics& rates)
{
    meterCount = m.meterCount;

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

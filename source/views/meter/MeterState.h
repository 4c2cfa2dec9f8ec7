#pragma once

#include "views/meter/LoudnessSnapshot.h"
#include "views/meter/MeterBallistics.h"
#include "views/meter/MeterMeasurement.h"

#include <juce_core/juce_core.h>

/** Everything the level meter draws: the frame's levels, the ballistic values that carry
    over between frames, the parameters read this frame and the copy of the loudness
    readouts. Levels are dBFS with the floor -60.

    Index 1 of the per-meter arrays moves only while two meters are shown; in the
    one-meter modes it keeps its last values, so switching back to Stereo resumes it. */
struct MeterState
{
    int meterCount = 2;
    float rmsDb[2] { -60.0f, -60.0f };
    float peakDb[2] { -60.0f, -60.0f };
    float peakHoldDb[2] { -60.0f, -60.0f };
    float clipLevel[2] { 0.0f, 0.0f };
    float peakFallDb[2] { -60.0f, -60.0f };
    float rmsBarDb[2] { -60.0f, -60.0f };
    float rmsSlowDb[2] { -60.0f, -60.0f };
    float meanRmsDb = -60.0f;
    float meanRmsHoldDb = -60.0f;
    float midRmsDb = -60.0f;
    float sideRmsDb = -60.0f;
    float midPeakDb = -60.0f;
    float sidePeakDb = -60.0f;

    float speed = 0.5f;          // "meterSpeed" as read this frame
    float vuRefDb = -14.0f;      // "vuRef" as read this frame
    int focusMode = 0;           // "focus" as read this frame
    float kOffsetDb = 0.0f;      // K-scale offset of "meterScale"
    juce::String meterLabels[2] { "L", "R" };

    LoudnessSnapshot loudness;

    /** Takes a frame's measurement and moves every ballistic value one frame. */
    void apply (const MeterMeasurement& m, const MeterBallistics& rates);

    /** True when the two states hold the same values, so that the meter draws both alike. */
    bool drawsLike (const MeterState& other) const noexcept;
};

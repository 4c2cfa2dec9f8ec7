#pragma once

class LoudnessMeter;

/** The user's loudness reset (the meter panel's RESET button and the "Loudness stats"
    settings row): integrated loudness and both maxima read -100 LUFS ("no value"),
    true peak, loudness range and the gated-block count read 0, then the meter is asked
    to clear its gating histograms at the start of its next block. Momentary and
    short-term loudness are left as they are. Message thread; lock-free. */
void requestLoudnessReset (LoudnessMeter& meter) noexcept;

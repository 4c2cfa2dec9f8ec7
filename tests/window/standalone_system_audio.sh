#!/usr/bin/env bash
# The real standalone under Xvfb shows what the machine plays: a private PulseAudio daemon
# (its own folder, no display, no session bus) with the null sink t as its default, the
# standalone in system-audio mode, and a 1 kHz sine of amplitude 0.5 played into t.
#   - before the tone: no peak in the spectrum's 1 kHz column, the level bars empty;
#   - with the tone: the curve stands high in the 1 kHz column and not at 5 kHz, and the
#     left and right level bars are lit (pixel probes on screenshots).
# Exits 77 (skipped) only when the daemon cannot start on this machine.
#   standalone_system_audio.sh STANDALONE TONE-WRITER ARTIFACT-DIR
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/standalone-steps.sh"
own_display "$0" "$@"

APP="$1"; TONE="$2"; OUT="$3"
D="$(mktemp -d /tmp/kavelo-pulse-XXXXXX)"
HOME_DIR="$(mktemp -d)"
LOG="$OUT/standalone_system_audio.log"
EXTRA_LOG="$D/pa.log"   # a failure shows the daemon's log too
PA_PID=""; PID=""; TONE_PID=""

cleanup() {
  for p in "$PID" "$TONE_PID" "$PA_PID"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null || true
  done
  for p in "$PID" "$TONE_PID" "$PA_PID"; do
    [ -n "$p" ] && wait "$p" 2>/dev/null || true
  done
  rm -rf "$D" "$HOME_DIR"
}
trap cleanup EXIT

# The daemon as the capture tests start it (it warns as root and runs all the same).
env -u DISPLAY -u PULSE_SERVER XDG_RUNTIME_DIR="$D" HOME="$D" DBUS_SESSION_BUS_ADDRESS="unix:path=$D/no-session-bus" \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target="file:$D/pa.log" \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=t rate=48000" </dev/null >/dev/null 2>&1 &
PA_PID=$!
export PULSE_SERVER="unix:$D/pulse/native"
for _ in $(seq 1 100); do
  HOME="$D" pactl info >/dev/null 2>&1 && break
  if ! kill -0 "$PA_PID" 2>/dev/null; then
    echo "SKIP: the private PulseAudio daemon cannot start here:"; tail -20 "$D/pa.log" 2>/dev/null || true; exit 77
  fi
  sleep 0.1
done
HOME="$D" pactl info >/dev/null 2>&1 || { echo "SKIP: the private PulseAudio daemon does not answer"; exit 77; }

xdotool mousemove 0 0   # no hover readout over the spectrum
HOME="$HOME_DIR" open_standalone "$APP" "$LOG" 2
editor_origin 1200 660

# Editor coordinates: the spectrum's plot spans x 62..858, y 106..327 (20 Hz to 20 kHz on a
# log axis), so 1 kHz is at x 513 and 5 kHz at x 700; the meter view is x 902..1178, its
# bars cross y 360.
# Pixel lines read "x,y: (r,g,b) ...": split on ( , ) they give x, y, r, g, b as $1..$5.
topmost_lit() {   # screenshot, editor x: the first row from the plot's top brighter than 100
  convert "$1" -crop "1x222+$((EX + $2))+$((EY + 106))" txt:- |
    awk -F'[(,)]' 'NR > 1 && ($3 + $4 + $5) / 3 > 100 { print 106 + $2; exit }'
}
lit_bar_pixels() {   # screenshot: green pixels across the meter view at y 360
  convert "$1" -crop "276x1+$((EX + 902))+$((EY + 360))" txt:- |
    awk -F'[(,)]' 'NR > 1 && $4 > 150 && $4 > $3 + 50 && $4 > $5 + 40 { n++ } END { print n + 0 }'
}
probe() {   # screenshot -> "top1k top5k barPixels"
  local t1 t5
  t1="$(topmost_lit "$1" 513)"; t5="$(topmost_lit "$1" 700)"
  echo "${t1:-999} ${t5:-999} $(lit_bar_pixels "$1")"
}

import -window root "$OUT/standalone_system_audio_silent.png"
read -r T1 T5 BARS <<<"$(probe "$OUT/standalone_system_audio_silent.png")"
echo "before the tone: 1 kHz column lit from y $T1, 5 kHz from y $T5, $BARS lit bar pixels"
[ "$T1" -gt 300 ] || fail "the spectrum shows a peak at 1 kHz before anything plays"
[ "$BARS" -lt 10 ] || fail "the level bars are lit before anything plays"

# The tone into t (an idle null sink renders up to 2 s ahead, so give it time to arrive).
# (pacat is the pipeline's last command, so $! is its pid; the writer ends with it.)
"$TONE" 1000 0.5 48000 | HOME="$D" pacat --playback --raw --format=float32le --rate=48000 --channels=2 \
    --device=t --latency-msec=30 2>>"$D/pacat.log" &
TONE_PID=$!
SHOWN=0
for _ in $(seq 1 20); do
  sleep 0.5
  import -window root "$OUT/standalone_system_audio.png"
  read -r T1 T5 BARS <<<"$(probe "$OUT/standalone_system_audio.png")"
  if [ "$T1" -lt 300 ] && [ "$T5" -gt 315 ] && [ "$BARS" -ge 30 ]; then SHOWN=1; break; fi
done
echo "with the tone: 1 kHz column lit from y $T1, 5 kHz from y $T5, $BARS lit bar pixels"
[ "$SHOWN" = 1 ] || fail "the standalone does not show the tone (spectrum 1 kHz $T1, 5 kHz $T5, bars $BARS)"

quit_standalone
echo "system-audio window test passed"

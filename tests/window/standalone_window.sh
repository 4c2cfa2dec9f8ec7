#!/usr/bin/env bash
# The real standalone under Xvfb, driven as a person would with the mouse:
#   - it opens a window titled "Kavelo Suite" with its 1200 x 660 editor and keeps running;
#   - it refuses to shrink below 1200 x 620;
#   - the header and foot bar are painted (pixel probes on a screenshot);
#   - MINI turns it into the 160 px strip across the top of the work area (the window's
#     frame included), FULL brings it back;
#   - a drag on the meter splitter moves the levels column;
#   - clicking the close button quits it cleanly.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/standalone-steps.sh"
own_display "$0" "$@"

APP="$1"; OUT="$2"
fresh_home
LOG="$OUT/standalone_window.log"

PID=""
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
brightness() { local rgb; rgb="$(pixel "$1" "$2" "$3")"; IFS=, read -r r g b <<<"$rgb"; echo $(( (r + g + b) / 3 )); }

open_standalone "$APP" "$LOG" 2

editor_origin 1200 660
W0=$WIDTH; H0=$HEIGHT
echo "window $WIDTH x $HEIGHT at $X,$Y, border $B, editor at $EX,$EY"
[ "$B" -ge 0 ] && [ "$B" -le 10 ] || fail "window width $WIDTH does not hold the 1200 px editor"
[ "$CHROME" -ge 0 ] && [ "$CHROME" -le 120 ] || fail "window height $HEIGHT does not hold a 660 px editor"

import -window root "$OUT/standalone_window.png"

# Header bar (a lit bar over the darker window background), foot bar, and a panel frame.
HB=$(brightness "$OUT/standalone_window.png" $((EX + 600)) $((EY + 12)))
BG=$(brightness "$OUT/standalone_window.png" $((EX + 600)) $((EY + 3)))
echo "header bar $HB, background $BG"
[ "$HB" -gt "$BG" ] || fail "the header bar is not painted over the background"
FB=$(brightness "$OUT/standalone_window.png" $((EX + 600)) $((EY + 612)))
[ "$FB" -gt "$BG" ] || fail "the foot bar is not painted"

# Refuses to shrink below 1200 x 620.
xdotool windowsize "$WID" 700 400
sleep 1
window_geometry
echo "after shrinking: $WIDTH x $HEIGHT"
[ "$WIDTH" -ge $(( 1200 + 2 * B )) ] && [ "$HEIGHT" -ge $(( 620 + CHROME )) ] || fail "shrank to $WIDTH x $HEIGHT"
xdotool windowsize "$WID" "$W0" "$H0"
sleep 1
editor_origin 1200 660

# A drag on the meter splitter (x 882..890 of the editor) to the left widens the levels column.
BEFORE=$(brightness "$OUT/standalone_window.png" $((EX + 870)) $((EY + 200)))
xdotool mousemove $((EX + 886)) $((EY + 300)) mousedown 1
for dx in 10 20 30 40 50 60; do xdotool mousemove $((EX + 886 - dx)) $((EY + 300)); sleep 0.05; done
xdotool mouseup 1
sleep 1
import -window root "$OUT/standalone_window_dragged.png"
AFTER=$(brightness "$OUT/standalone_window_dragged.png" $((EX + 870)) $((EY + 200)))
echo "levels column edge probe: $BEFORE -> $AFTER"
[ "$BEFORE" != "$AFTER" ] || fail "the meter splitter drag changed nothing"

# MINI (28 x 28 at x 1086, y 18 of the editor): the compact strip at the top of the work
# area (the whole screen here), then FULL (42 x 20 at x W - 47, y 35 of the strip).
# The window, frame included, spans the work area: a fixed window's frame is 1 px a side.
xdotool mousemove $((EX + 1100)) $((EY + 32)) click 1
wait_geometry '[ "$HEIGHT" -le 280 ]'
editor_origin 1918 160
echo "compact: window $WIDTH x $HEIGHT at $X,$Y"
[ "$WIDTH" -eq 1920 ] && [ "$X" -eq 0 ] || fail "the strip's window is $WIDTH px wide at x $X, expected 1920 at 0"
[ "$CHROME" -ge 0 ] && [ "$CHROME" -le 120 ] || fail "the window ($HEIGHT px) does not hold a 160 px strip"
[ "$Y" -eq 0 ] || fail "the strip is at y $Y, expected the top of the work area"
import -window root "$OUT/standalone_compact.png"
xdotool mousemove $((EX + 1918 - 47 + 21)) $((EY + 45)) click 1
wait_geometry '[ "$WIDTH" -eq "$W0" ] && [ "$HEIGHT" -eq "$H0" ]'
editor_origin 1200 660
echo "full again: window $WIDTH x $HEIGHT"
[ "$WIDTH" -eq "$W0" ] && [ "$HEIGHT" -eq "$H0" ] || fail "came back at $WIDTH x $HEIGHT, expected $W0 x $H0"

quit_standalone
echo "window test passed"

#!/usr/bin/env bash
# A real pointer on the splitter bars of KaveloSplitterWindow: hovering shows the
# handle and the resize cursor, dragging reports the pixels moved per step, also
# while the layout moves the bar (vertical) or its parent (horizontal) under the drag.
#   splitter_drag.sh PROGRAM ARTIFACT-DIR
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${DISPLAY:-}" ]; then
  exec "$HERE/run-under-xvfb" "$0" "$@"
fi

APP="$1"; OUT="$2"
mkdir -p "$OUT"
LOG="$OUT/splitter_window.log"; DONE="$OUT/splitter_window.done"
rm -f "$LOG" "$DONE"

"$APP" "$LOG" "$DONE" >"$OUT/splitter_window.stdout" 2>&1 &
PID=$!
cleanup() { touch "$DONE"; sleep 0.3; kill "$PID" 2>/dev/null || true; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; echo "--- log"; cat "$LOG" 2>/dev/null || true; echo "--- output"; cat "$OUT/splitter_window.stdout" || true; exit 1; }

# Waits up to $2 tenths of a second (default 30) for a line matching $1 after line $MARK of the log.
MARK=0
wait_for() {
  local pattern="$1" tries="${2:-30}"
  for _ in $(seq 1 "$tries"); do
    tail -n +"$((MARK + 1))" "$LOG" 2>/dev/null | grep -qE "$pattern" && return 0
    kill -0 "$PID" 2>/dev/null || fail "the program exited while waiting for '$pattern'"
    sleep 0.1
  done
  fail "no '$pattern' within $((tries / 10)) s"
}
mark() { MARK="$(wc -l <"$LOG")"; }
since_mark() { tail -n +"$((MARK + 1))" "$LOG"; }

# One screen pixel as "r g b".
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'; }
is_handle() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "$r" -gt 50 ] && [ "$r" -gt $((g + 25)) ] && [ "$b" -gt 50 ]; }
is_background() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "$r" -lt 20 ] && [ "$g" -lt 20 ] && [ "$b" -lt 24 ]; }

wait_for '^ready$' 100
timeout 10 xdotool search --sync --name '^Splitter Window Test$' >/dev/null || fail "no window titled 'Splitter Window Test'"

read -r _ _ VX VY VW VH <<<"$(grep '^bar V ' "$LOG")"
read -r _ _ HX HY HW HH <<<"$(grep '^bar H ' "$LOG")"
VCX=$((VX + VW / 2)); VCY=$((VY + VH / 2))
HCX=$((HX + HW / 3)); HCY=$((HY + HH / 2))

# Away from both bars: no handle.
xdotool mousemove $((VX - 80)) $((VY + 30)); sleep 0.4
mark
is_background $((VCX - 1)) "$VCY" || fail "the idle vertical bar shows something: $(pixel $((VCX - 1)) "$VCY")"

# Hover: the framework sees the mouse enter, the bar paints its handle, the X cursor turns into the left-right arrow.
xdotool mousemove "$VCX" "$VCY"
wait_for '^hover V 1$'
wait_for '^paint V handle$'
wait_for '^cursor (wide [0-9]+ [0-9]+x[0-9]+ (-|sb_h_double_arrow)|[a-z]+ [0-9]+ [0-9]+x[0-9]+ sb_h_double_arrow)$'
sleep 0.2
is_handle $((VCX - 1)) "$VCY" || fail "no handle on screen while hovering: $(pixel $((VCX - 1)) "$VCY")"

# Drag 5 px and back, then 12 and -3: the bar follows each step.
mark
xdotool mousedown 1; sleep 0.2
for step in 5 -5 12 -3; do
  xdotool mousemove_relative -- "$step" 0
  wait_for "^drag V $step at "
  sleep 0.15
done
xdotool mouseup 1; sleep 0.2
DRAGS="$(since_mark | grep '^drag V' | awk '{print $3}' | paste -sd' ')"
[ "$DRAGS" = "5 -5 12 -3" ] || fail "vertical deltas '$DRAGS', expected '5 -5 12 -3'"
LAST_X="$(since_mark | grep '^drag V' | tail -1 | awk '{print $5}')"
[ "$LAST_X" -eq $((VX + 9)) ] || fail "the vertical bar ended at x $LAST_X, expected $((VX + 9))"

# Leaving: exit event, plain paint, the cursor is no longer the resize arrow.
mark
xdotool mousemove $((VX - 80)) $((VY + 30))
wait_for '^hover V 0$'
wait_for '^paint V plain$'
wait_for '^cursor (tall|other) [0-9]+ [0-9]+x[0-9]+ [^ ]+$'
sleep 0.2
is_background $((VCX + 9 - 1)) "$VCY" || fail "the handle stayed after the mouse left: $(pixel $((VCX + 8)) "$VCY")"

# The horizontal bar: the up-down arrow, and deltas along y while its parent panel moves with the drag.
mark
xdotool mousemove "$HCX" "$HCY"
wait_for '^hover H 1$'
wait_for '^cursor (tall [0-9]+ [0-9]+x[0-9]+ (-|sb_v_double_arrow)|[a-z]+ [0-9]+ [0-9]+x[0-9]+ sb_v_double_arrow)$'
mark
xdotool mousedown 1; sleep 0.2
for step in 6 -2 9; do
  xdotool mousemove_relative -- 3 "$step"   # sideways motion must not count
  wait_for "^drag H $step at "
  sleep 0.15
done
xdotool mouseup 1; sleep 0.2
DRAGS="$(since_mark | grep '^drag H' | awk '{print $3}' | paste -sd' ')"
[ "$DRAGS" = "6 -2 9" ] || fail "horizontal deltas '$DRAGS', expected '6 -2 9'"
LAST_Y="$(since_mark | grep '^drag H' | tail -1 | awk '{print $5}')"
[ "$LAST_Y" -eq $((HY + 13)) ] || fail "the horizontal bar ended at y $LAST_Y, expected $((HY + 13))"

touch "$DONE"
for _ in $(seq 1 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PID" 2>/dev/null && fail "the program did not quit"
RC=0; wait "$PID" || RC=$?
trap - EXIT
[ "$RC" -eq 0 ] || fail "the program exited with $RC"
grep -q '^end$' "$LOG" || fail "the program did not finish its log"
echo "hover, cursor, handle and drag deltas as expected"
cat "$LOG"

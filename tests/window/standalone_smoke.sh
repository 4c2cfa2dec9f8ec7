#!/usr/bin/env bash
# The standalone opens a window titled "Kavelo Suite" without audio hardware,
# keeps running for a few seconds and quits cleanly when its close button is clicked.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${DISPLAY:-}" ] || [ "${KAVELO_XVFB_INNER:-}" != 1 ]; then
  export KAVELO_XVFB_INNER=1
  exec "$HERE/run-under-xvfb" "$0" "$@"
fi

APP="$1"; OUT="$2"
HOME_DIR="$(mktemp -d)"; trap 'rm -rf "$HOME_DIR"' EXIT
export HOME="$HOME_DIR"   # a fresh settings file for the run

"$APP" >"$OUT/standalone_smoke.log" 2>&1 &
PID=$!

WID=""
for _ in $(seq 1 100); do
  WID="$(xdotool search --name '^Kavelo Suite$' 2>/dev/null | head -1 || true)"
  [ -n "$WID" ] && break
  kill -0 "$PID" 2>/dev/null || { echo "standalone exited before opening its window"; cat "$OUT/standalone_smoke.log"; exit 1; }
  sleep 0.1
done
[ -n "$WID" ] || { echo "no window titled 'Kavelo Suite'"; kill "$PID"; exit 1; }

sleep 3
kill -0 "$PID" 2>/dev/null || { echo "standalone died while running"; cat "$OUT/standalone_smoke.log"; exit 1; }
import -window root "$OUT/standalone_smoke.png" 2>/dev/null || true

# A click on the close button at the right end of the window's title bar.
eval "$(xdotool getwindowgeometry --shell "$WID")"
xdotool mousemove $((X + WIDTH - 15)) $((Y + 12)) click 1
for _ in $(seq 1 100); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$PID" 2>/dev/null; then
  echo "standalone did not quit after its window was closed"; kill -9 "$PID"; exit 1
fi
RC=0; wait "$PID" || RC=$?
[ "$RC" -eq 0 ] || { echo "standalone exited with $RC"; cat "$OUT/standalone_smoke.log"; exit 1; }
echo "window opened, ran 3 s and quit cleanly"

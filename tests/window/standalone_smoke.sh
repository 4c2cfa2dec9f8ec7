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

LOG="$OUT/standalone_smoke.log"
PID=""
fail() { echo "$*"; [ -f "$LOG" ] && cat "$LOG"; [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; exit 1; }
. "$HERE/standalone-steps.sh"

open_standalone "$APP" "$LOG" 3
import -window root "$OUT/standalone_smoke.png" 2>/dev/null || true
quit_standalone
echo "window opened, ran 3 s and quit cleanly"

#!/usr/bin/env bash
# The standalone opens a window titled "Kavelo Suite" without audio hardware,
# keeps running for a few seconds and quits cleanly when its close button is clicked.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/standalone-steps.sh"
own_display "$0" "$@"

APP="$1"; OUT="$2"
fresh_home

LOG="$OUT/standalone_smoke.log"
FAIL_LOG_LINES=+1   # a failure shows the whole log
PID=""

open_standalone "$APP" "$LOG" 3
import -window root "$OUT/standalone_smoke.png" 2>/dev/null || true
quit_standalone
echo "window opened, ran 3 s and quit cleanly"

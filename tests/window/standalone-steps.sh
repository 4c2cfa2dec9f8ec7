# Steps the standalone window tests share (sourced). A script starts:
#   set -euo pipefail
#   HERE="$(cd "$(dirname "$0")" && pwd)"
#   . "$HERE/standalone-steps.sh"
#   own_display "$0" "$@"
# and sets LOG (the standalone's output) before it starts the standalone.
STEPS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# own_display "$0" "$@": runs the script again under a virtual X display of its own
# (run-under-xvfb), unless it already runs under one.
own_display() {
  if [ -z "${DISPLAY:-}" ] || [ "${KAVELO_XVFB_INNER:-}" != 1 ]; then
    export KAVELO_XVFB_INNER=1
    exec "$STEPS_DIR/run-under-xvfb" "$@"
  fi
}

# fresh_home: HOME is a new empty folder (a fresh settings file for the run), removed when
# the script exits.
fresh_home() {
  HOME_DIR="$(mktemp -d)"
  trap 'rm -rf "$HOME_DIR"' EXIT
  export HOME="$HOME_DIR"
}

# fail MESSAGE: says what failed, shows the end of $LOG (FAIL_LOG_LINES lines, 20 unless
# set; +1 shows all of it) and of $EXTRA_LOG when set, kills the standalone and exits 1.
fail() {
  echo "FAIL: $*"
  local log
  for log in "${LOG:-}" "${EXTRA_LOG:-}"; do
    if [ -n "$log" ] && [ -f "$log" ]; then tail -n "${FAIL_LOG_LINES:-20}" "$log"; fi
  done
  if [ -n "${PID:-}" ]; then kill -9 "$PID" 2>/dev/null || true; fi
  exit 1
}

# find_window: the id of a window titled "Kavelo Suite" whose geometry can be read, or nothing.
find_window() {
  local id
  for id in $(xdotool search --name '^Kavelo Suite$' 2>/dev/null || true); do
    if xdotool getwindowgeometry "$id" >/dev/null 2>&1; then echo "$id"; return 0; fi
  done
}

# open_standalone APP LOG SETTLE-SECONDS [append]: starts the standalone with its output
# in LOG (added to what LOG holds with "append"), waits for its window, lets it run for the
# given time and finds the window again (a window seen while the wrapper sets itself up may
# be replaced); sets PID and WID.
open_standalone() {
  if [ "${4:-}" = append ]; then "$1" >>"$2" 2>&1 &
  else "$1" >"$2" 2>&1 & fi
  PID=$!
  WID=""
  for _ in $(seq 1 100); do
    WID="$(find_window)"
    [ -n "$WID" ] && break
    kill -0 "$PID" 2>/dev/null || fail "the standalone exited before opening its window"
    sleep 0.1
  done
  [ -n "$WID" ] || fail "no window titled 'Kavelo Suite'"
  sleep "$3"
  kill -0 "$PID" 2>/dev/null || fail "the standalone died while running"
  WID="$(find_window)"
  [ -n "$WID" ] || fail "the window titled 'Kavelo Suite' went away"
}

# focus_standalone: gives the window the keyboard focus, so that the program counts itself
# the foreground one (its call-outs and menus stay open).
focus_standalone() {
  "$STEPS_DIR/focus-window.sh" "$WID" || fail "could not focus the window"
}

# window_geometry: X, Y, WIDTH and HEIGHT of the window, its frame included.
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$WID")"
}

# editor_origin EDITOR-WIDTH EDITOR-HEIGHT: reads the window's geometry and finds the editor
# in the window's frame: a border of B px at the sides and the bottom, the title bar (and the
# wrapper's notice bar) above it. Sets EX, EY (the editor's top left on the screen) and
# CHROME (the frame's height beyond the editor's).
editor_origin() {
  window_geometry
  B=$(( (WIDTH - $1) / 2 )); EX=$(( X + B )); EY=$(( Y + HEIGHT - B - $2 )); CHROME=$(( HEIGHT - $2 ))
}

# wait_geometry CONDITION [SETTLE-SECONDS]: reads the window's geometry until CONDITION (shell
# code on X, Y, WIDTH, HEIGHT) holds, for up to 10 s (a slow machine takes a while to lay the
# window out again), then lets it settle (0.3 s unless given) and reads the geometry again.
# It does not fail: the script checks the geometry it leaves.
wait_geometry() {
  for _ in $(seq 1 100); do window_geometry; eval "$1" && break; sleep 0.1; done
  sleep "${2:-0.3}"
  window_geometry
}

# quit_standalone: a click on the close button at the right end of the title bar; the
# standalone must quit with status 0.
quit_standalone() {
  window_geometry
  xdotool mousemove $((X + WIDTH - 15)) $((Y + 12)) click 1
  for _ in $(seq 1 100); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$PID" 2>/dev/null && fail "the standalone did not quit after its window was closed"
  local rc=0
  wait "$PID" || rc=$?
  PID=""
  [ "$rc" -eq 0 ] || fail "the standalone exited with $rc"
}

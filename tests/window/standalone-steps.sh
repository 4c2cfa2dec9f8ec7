# Steps the standalone window tests share (sourced; the script defines fail MESSAGE).

# find_window: the id of a window titled "Kavelo Suite" whose geometry can be read, or nothing.
find_window() {
  local id
  for id in $(xdotool search --name '^Kavelo Suite$' 2>/dev/null || true); do
    if xdotool getwindowgeometry "$id" >/dev/null 2>&1; then echo "$id"; return 0; fi
  done
}

# open_standalone APP LOG SETTLE-SECONDS: starts the standalone, waits for its window, lets it
# run for the given time and finds the window again (a window seen while the wrapper sets
# itself up may be replaced); sets PID and WID.
open_standalone() {
  "$1" >"$2" 2>&1 &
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

# quit_standalone: a click on the close button at the right end of the title bar; the
# standalone must quit with status 0.
quit_standalone() {
  eval "$(xdotool getwindowgeometry --shell "$WID")"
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

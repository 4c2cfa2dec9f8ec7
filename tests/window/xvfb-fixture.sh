#!/usr/bin/env bash
# Starts or stops the virtual X display that a build's window tests share:
#   xvfb-fixture.sh start|stop DISPLAY-NUMBER STATE-DIR
set -euo pipefail
ACTION="$1"; NUM="$2"; DIR="$3"
PIDFILE="$DIR/xvfb-$NUM.pid"
mkdir -p "$DIR"

case "$ACTION" in
  start)
    if [ -f "$PIDFILE" ] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null; then exit 0; fi
    rm -f "/tmp/.X$NUM-lock" "/tmp/.X11-unix/X$NUM" 2>/dev/null || true
    # A session of its own, so that the server outlives this start step under ctest.
    setsid bash -c 'echo $$ >"$1"; exec Xvfb ":$2" -screen 0 1920x1080x24 -nolisten tcp -noreset' \
      _ "$PIDFILE" "$NUM" </dev/null >"$DIR/xvfb-$NUM.log" 2>&1 &
    for _ in $(seq 1 50); do
      if [ -e "/tmp/.X11-unix/X$NUM" ]; then
        DISPLAY=":$NUM" "$(dirname "$0")/intern-atoms.sh"
        exit 0
      fi
      sleep 0.1
    done
    echo "Xvfb :$NUM did not start"; cat "$DIR/xvfb-$NUM.log"; exit 1
    ;;
  stop)
    if [ -f "$PIDFILE" ]; then kill "$(cat "$PIDFILE")" 2>/dev/null || true; rm -f "$PIDFILE"; fi
    ;;
esac

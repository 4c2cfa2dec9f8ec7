#!/usr/bin/env bash
# Gives an X window the keyboard focus on a bare X server (no window manager), so that
# the framework in the window's process sees a FocusIn and counts itself the foreground
# process. Until it does, its call-outs close themselves within 200 ms, and its menus
# and tooltips do not stay open or show.
#   focus-window.sh WINDOW_ID      (decimal or 0x hex, as xdotool prints it; uses $DISPLAY)
#
# Without a window manager `xdotool windowactivate` waits for a _NET_ACTIVE_WINDOW that no
# one handles; the input focus is set directly instead. Setting the focus to the window
# that already holds it sends no event, so the focus goes to the root window first: the
# window then always gets a fresh FocusIn.
set -euo pipefail
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: focus-window.sh WINDOW_ID" >&2
  exit 2
fi
WID=$(( $1 ))

# The server refuses the focus for a window that is not mapped yet.
viewable=0
for _ in $(seq 1 50); do
  if xwininfo -id "$WID" 2>/dev/null | grep -q 'Map State: IsViewable'; then viewable=1; break; fi
  sleep 0.1
done
[ "$viewable" = 1 ] || { echo "focus-window: window $WID is not viewable" >&2; exit 1; }

ROOT=$(( $(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-fA-F]*\).*/\1/p') ))
xdotool windowfocus --sync "$ROOT"
xdotool windowfocus --sync "$WID"

FOCUSED=$(xdotool getwindowfocus -f)
[ "$(( FOCUSED ))" -eq "$WID" ] || { echo "focus-window: the focus is on $FOCUSED, not $WID" >&2; exit 1; }

# The window's process reads the FocusIn from its event queue on its own message thread.
sleep 0.3

#!/usr/bin/env bash
# focus-window.sh WINDOW_ID: gives an X window the input focus through xdotool, so that
# the framework sees a FocusIn and takes its program for the active one. JUCE 7.0.5
# closes the popup menus (combo boxes included) of a program that is not active, and on
# a bare X server without a window manager nothing else focuses a window.
set -euo pipefail
WID="$1"
xdotool windowfocus "$WID"
for _ in $(seq 1 20); do
  [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$WID" ] && break
  sleep 0.05
done
sleep 0.2   # the framework handles the FocusIn on its message thread

#!/usr/bin/env bash
# The settings call-out in the real standalone under Xvfb, driven with the mouse:
#   - a click on the gear opens a call-out window that is still open 1 s later and shows
#     the first tab (its content 320 x 768);
#   - LEVELS shrinks the window to its content (320 x 164), and its Scale box's menu opens
#     over the call-out and sets the box;
#   - a click outside closes it;
#   - in compact mode MAIN shows the header rows (446 px with system-audio mode on), its
#     "System audio" button switches the mode off, and MAIN chosen again shows the output
#     gain and Dim rows in place of the note (462 px).
# Screenshots of each step are left in the artifact folder.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/standalone-steps.sh"
own_display "$0" "$@"

APP="$1"; OUT="$2"
fresh_home   # a fresh settings file: system-audio mode on, full mode
LOG="$OUT/standalone_settings.log"
PID=""

open_standalone "$APP" "$LOG" 1.5
editor_origin 1200 660
focus_standalone

# The call-out is a window of the program's own besides its main window (a tooltip never
# shows: the pointer is moved off the controls after each click).
callout() { xdotool search --onlyvisible --pid "$PID" 2>/dev/null | grep -vx "$WID" | head -1 || true; }
callout_geometry() {   # CX, CY, CW, CH and the call-out's border CB (its content is 320 px wide)
  local g; g="$(xdotool getwindowgeometry --shell "$1")"
  CX="$(sed -n 's/^X=//p' <<<"$g")"; CY="$(sed -n 's/^Y=//p' <<<"$g")"
  CW="$(sed -n 's/^WIDTH=//p' <<<"$g")"; CH="$(sed -n 's/^HEIGHT=//p' <<<"$g")"
  CB=$(( (CW - 320) / 2 ))
}
wait_open() {   # a click at the gear (editor x, y), then the call-out's window
  xdotool mousemove $((EX + $1)) $((EY + $2)) click 1
  sleep 0.2; xdotool mousemove 5 1075
  C=""
  for _ in $(seq 1 100); do C="$(callout)"; [ -n "$C" ] && break; sleep 0.1; done
  [ -n "$C" ] || fail "the gear opened no call-out window"
  sleep 0.5
  callout_geometry "$C"
}
wait_content_height() {   # the call-out holds content of this height (up to 10 s)
  for _ in $(seq 1 100); do callout_geometry "$C"; [ "$CH" -eq $(( $1 + 2 * CB )) ] && return 0; sleep 0.1; done
  fail "call-out $CW x $CH, expected content 320 x $1 within a border of $CB"
}
tab() {   # a click on tab i (0..4): buttons 60 px wide from x 8, 28 px high at y 5
  xdotool mousemove $((CX + CB + 8 + 60 * $1 + 30)) $((CY + CB + 19)) click 1
  sleep 0.2; xdotool mousemove 5 1075
}
page_click() {   # a click at page coordinates (the page at 24, 38 in the tabs)
  xdotool mousemove $((CX + CB + 24 + $1)) $((CY + CB + 38 + $2)) click 1
  sleep 0.2; xdotool mousemove 5 1075
}
shot() {   # shot NAME: the call-out's window as NAME.png
  import -window root "$OUT/settings_screen.png"
  convert "$OUT/settings_screen.png" -crop "${CW}x${CH}+${CX}+${CY}" +repage "$OUT/$1.png"
}
wait_closed() {
  for _ in $(seq 1 100); do [ -z "$(callout)" ] && return 0; sleep 0.1; done
  fail "the call-out did not close"
}

# The gear (28 x 28 at 1150, 18 of the editor).
wait_open 1164 32
echo "call-out $CW x $CH at $CX,$CY, border $CB"
[ "$CW" -eq $(( 320 + 2 * CB )) ] || fail "call-out $CW px wide, expected 320 px of content"
wait_content_height 768
sleep 1
[ "$(callout)" = "$C" ] || fail "the call-out closed itself within a second"
shot settings_spec
import -window root "$OUT/settings_window_spec.png"

tab 3
wait_content_height 164
echo "LEVELS: call-out $CW x $CH"
shot settings_levels

# Its "Scale" box (118 x 28 at 142, 12 of the page) opens its menu over the call-out; the
# second entry, K-20, then shows in the box.
box_shot() {
  import -window root "$OUT/settings_screen.png"
  convert "$OUT/settings_screen.png" -crop "118x28+$((CX + CB + 24 + 142))+$((CY + CB + 38 + 12))" +repage "$OUT/$1.png"
}
box_shot settings_scale_normal
page_click 201 26
M=""
for _ in $(seq 1 50); do M="$(xdotool search --onlyvisible --name '^menu$' 2>/dev/null | head -1 || true)"; [ -n "$M" ] && break; sleep 0.1; done
[ -n "$M" ] || fail "the Scale box opened no menu"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$M" | sed 's/^/MENU_/')"
xdotool mousemove $((MENU_X + 30)) $((MENU_Y + 30)); sleep 0.3; xdotool click 1
for _ in $(seq 1 50); do [ -z "$(xdotool search --onlyvisible --name '^menu$' 2>/dev/null || true)" ] && break; sleep 0.1; done
xdotool mousemove 5 1075; sleep 0.5
[ "$(callout)" = "$C" ] || fail "choosing in the menu closed the call-out"
box_shot settings_scale_chosen
D="$(compare -metric AE "$OUT/settings_scale_normal.png" "$OUT/settings_scale_chosen.png" null: 2>&1 || true)"
echo "Scale box: $D pixels changed"
[ "$D" -ge 30 ] || fail "the Scale box did not take the chosen entry"

# A click outside, on the spectrum panel.
xdotool mousemove $((EX + 300)) $((EY + 200)) click 1
wait_closed
echo "closed by a click outside"

# Compact mode (MINI at 1086, 18): the strip at the top; its gear at 1882, 4 (24 x 24).
xdotool mousemove $((EX + 1100)) $((EY + 32)) click 1
wait_geometry '[ "$HEIGHT" -le 280 ]' 0.5
editor_origin 1920 160
wait_open 1894 16
tab 4
wait_content_height $(( 446 + 38 ))
echo "compact MAIN, system audio on: call-out $CW x $CH"
shot settings_compact_main

# "Turn off" (the last row, at y 400 of the page): the mode goes off, the page stays as built
# until MAIN is chosen again, which shows the output gain and Dim rows.
page_click 201 414
sleep 0.5
callout_geometry "$C"
[ "$CH" -eq $(( 446 + 38 + 2 * CB )) ] || fail "the MAIN page changed before it was built again"
tab 4
wait_content_height $(( 462 + 38 ))
echo "compact MAIN, system audio off: call-out $CW x $CH"
shot settings_compact_main_off

xdotool mousemove $((EX + 300)) $((EY + 80)) click 1   # outside the call-out, on the strip
wait_closed

# Back to full (FULL 42 x 20 at W - 47, 35 of the strip), then the close button.
xdotool mousemove $((EX + 1920 - 47 + 21)) $((EY + 45)) click 1
wait_geometry '[ "$HEIGHT" -ge 600 ]' 0.5
quit_standalone
echo "settings window test passed"

#!/usr/bin/env bash
# The quick guide in the real standalone under Xvfb, driven with xdotool:
#   - a click on "?" shows the call-out below the button with the guide's title at the
#     top of its text, and it is still open a second later;
#   - the mouse wheel scrolls the text (it is taller than the view);
#   - typed keys and a right-click change nothing and open no menu;
#   - Escape closes it, and so does a click outside it.
# Screenshots: help_callout_*.png in the artifact folder.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/standalone-steps.sh"
own_display "$0" "$@"

APP="$1"; OUT="$2"
fresh_home
LOG="$OUT/help_callout.log"
SHOT="$OUT/help_callout"
PID=""

shot() { import -window root "${SHOT}_$1.png"; }
# Pixels that differ between two screenshots inside a region (WxH+X+Y).
differing() { compare -metric AE "${SHOT}_$1.png[$3]" "${SHOT}_$2.png[$3]" null: 2>&1 || true; }
# Bounding box (WxH+X+Y, relative to the region) of the bright text pixels in a region of a screenshot.
ink() { convert "${SHOT}_$1.png" -crop "$2" +repage -colorspace gray -threshold 50% -format '%@' info:; }
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }

open_standalone "$APP" "$LOG" 2
focus_standalone

# The 1200 x 660 editor in the window's frame.
editor_origin 1200 660
# "?" is the 28 x 28 button at x 1118, y 18 of the editor; the call-out opens below it,
# inside the editor, over the right-hand panels.
HELP_X=$(( EX + 1132 )); HELP_Y=$(( EY + 32 ))
BELOW="1200x600+$EX+$(( EY + 52 ))"
echo "editor at $EX,$EY"

# Clicks "?" and waits until the call-out covers the panels below it (a slow sanitizer
# build may take a while), then moves the pointer over the text, away from the button.
open_help() {   # screenshot name
  xdotool mousemove "$HELP_X" "$HELP_Y" click 1
  for _ in $(seq 1 20); do
    sleep 0.25
    shot "$1"
    CHANGED=$(differing closed "$1" "$BELOW")
    [ "$CHANGED" -gt 150000 ] && break
  done
  xdotool mousemove $(( EX + 900 )) $(( EY + 300 ))
  [ "$CHANGED" -gt 150000 ]
}

shot closed
open_help opened || fail "no call-out opened ($CHANGED pixels changed)"
sleep 1
shot open
CHANGED=$(differing closed open "$BELOW")
echo "pixels changed below the header, a second after the call-out opened: $CHANGED"
[ "$CHANGED" -gt 150000 ] || fail "the call-out closed again ($CHANGED pixels changed)"

# The call-out's box: the columns and rows below the header where most pixels changed
# (a view that moved meanwhile changes a few scattered ones).
MASK="${SHOT}_mask.png"
{ compare "${SHOT}_closed.png[$BELOW]" "${SHOT}_open.png[$BELOW]" \
          -compose src -highlight-color white -lowlight-color black png:- 2>/dev/null || true; } \
  | convert png:- -threshold 0 "$MASK"
span() {   # first and last index of the mask's columns (1200x1!) or rows (1x600!) above a level of 255
  convert "$MASK" +repage -scale "$1" -depth 8 -colorspace gray txt:- \
    | awk -F'[,:() ]+' -v col="$2" -v level="$3" \
        'NR > 1 && $4 > level { i = col ? $1 : $2; if (first == "") first = i; last = i }
         END { print first + 0, last + 0 }'
}
read -r C0 C1 <<<"$(span 1200x1! 1 153)"   # columns: over 60 % of their rows changed
read -r R0 R1 <<<"$(span 1x600! 0 76)"     # rows: over 30 % (the box is under half the editor wide)
rm -f "$MASK"
BX=$(( EX + C0 )); BY=$(( EY + 52 + R0 )); BW=$(( C1 - C0 + 1 )); BH=$(( R1 - R0 + 1 ))
echo "call-out box ${BW}x${BH} at $BX,$BY"
[ "$BW" -ge 540 ] && [ "$BW" -le 640 ] && [ "$BH" -ge 520 ] || fail "call-out box ${BW}x${BH} does not hold the 540 x 520 guide"

# The first line of text in the box is the title, "KAVELO - QUICK GUIDE" in bold: its
# capitals are about 170 x 10 px. Its left edge is the leftmost text in the box.
TEXT="$(( BW - 40 ))x80+$(( BX + 8 ))+$BY"   # inside the box's rim, left of the scroll bar
first_line() {   # the ink box of the 10 rows from the first row of text in the call-out
  local all top; all=$(ink "$1" "$TEXT"); IFS='x+' read -r _ _ _ top <<<"$all"
  ink "$1" "$(( BW - 40 ))x10+$(( BX + 8 ))+$(( BY + top ))"
}
TITLE=$(first_line open)
IFS='x+' read -r TW TH TX _ <<<"$TITLE"
echo "first line of the guide: ink ${TW}x${TH} at x +$TX"
[ "$TW" -ge 164 ] && [ "$TW" -le 176 ] && [ "$TH" -ge 9 ] || fail "the first line (${TW}x${TH}) is not the guide's title"

# The wheel scrolls: the text moves, and the first line is another one.
for _ in 1 2 3; do xdotool click 5; sleep 0.1; done
for _ in $(seq 1 20); do
  sleep 0.25
  shot scrolled
  MOVED=$(differing open scrolled "$BW"x"$BH+$BX+$BY")
  [ "$MOVED" -gt 5000 ] && break
done
sleep 0.5   # every wheel step taken
shot scrolled
MOVED=$(differing open scrolled "$BW"x"$BH+$BX+$BY")
echo "pixels changed by scrolling: $MOVED"
[ "$MOVED" -gt 5000 ] || fail "the wheel did not scroll the guide"
[ "$(first_line scrolled)" != "$TITLE" ] || fail "the title is still the first line after scrolling"

# Typing and a right-click on the text change nothing and open no menu.
WINDOWS=$(visible_windows)
xdotool click 1            # the text takes the keyboard focus, as a reader's click would
sleep 0.3
shot focused
xdotool type --delay 30 "typed text"
xdotool key Return BackSpace Delete ctrl+v ctrl+x
sleep 0.3
xdotool click 3
sleep 0.8
shot typed
TYPED=$(differing focused typed "$BW"x"$BH+$BX+$BY")
echo "pixels changed by typing and a right-click: $TYPED; visible windows $WINDOWS -> $(visible_windows)"
[ "$TYPED" -eq 0 ] || fail "typing or the right-click changed the guide ($TYPED pixels)"
[ "$(visible_windows)" -eq "$WINDOWS" ] || fail "the right-click opened a window (a menu?)"

# The picture below the header is back as it was before the call-out opened; a slow
# (sanitizer) build may take a while to get there.
closed_again() {   # screenshot name
  for _ in $(seq 1 20); do
    sleep 0.25
    shot "$1"
    LEFT=$(differing closed "$1" "$BELOW")
    [ "$LEFT" -lt 20000 ] && return 0
  done
  return 1
}

# Escape closes it.
xdotool key Escape
closed_again escaped || fail "Escape did not close the call-out ($LEFT pixels differ from before)"
echo "pixels still changed after Escape: $LEFT"

# Opened again, a click outside it (on the brand at the left of the header) closes it.
open_help reopened || fail "the call-out did not open again"
xdotool mousemove $(( EX + 60 )) $(( EY + 32 )) click 1
closed_again clicked_outside || fail "a click outside did not close the call-out ($LEFT pixels differ from before)"
echo "pixels still changed after a click outside: $LEFT"
kill -0 "$PID" 2>/dev/null || fail "the standalone died"

quit_standalone
echo "help call-out test passed"

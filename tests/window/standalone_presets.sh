#!/usr/bin/env bash
# The presets in the real standalone under Xvfb, copied to a folder of its own so that
# its presets folder (Resources/Presets beside the folder holding the program) is its own:
#   - the arrows step through the factory presets and back; the box's menu chooses one;
#   - Save opens "Save Preset" with "My Preset"; Escape, or Return on a blank name,
#     changes nothing; Return writes My Preset.xml and the box shows the new name;
#   - KAVELO_PRESET=Mastering opens showing Mastering, "mastering" opens showing Default.
# The preset box is compared by its pixels between states that must look the same.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/standalone-steps.sh"
own_display "$0" "$@"

APP="$1"; OUT="$2"
WORK="$(mktemp -d)"; trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/bin"
cp "$APP" "$WORK/bin/KaveloSuiteStandalone"
PRESETS="$WORK/Resources/Presets"
LOG="$OUT/standalone_presets.log"
unset XDG_CONFIG_HOME KAVELO_PRESET
PID=""

start() {   # start [KAVELO_PRESET value]; a fresh settings file each time, every run's output in one log
  export HOME="$WORK/home$RANDOM"; mkdir -p "$HOME"
  if [ $# -gt 0 ]; then KAVELO_PRESET="$1" open_standalone "$WORK/bin/KaveloSuiteStandalone" "$LOG" 1.5 append
  else open_standalone "$WORK/bin/KaveloSuiteStandalone" "$LOG" 1.5 append; fi
  editor_origin 1200 660
  focus_standalone
}

click() { xdotool mousemove $((EX + $1)) $((EY + $2)) click 1; sleep 0.3; xdotool mousemove $((EX + 600)) $((EY + 640)); sleep 0.7; }

shot() { import -window root "$OUT/presets_screen.png"; convert "$OUT/presets_screen.png" -crop 196x28+$((EX + 288))+$((EY + 18)) +repage "$1"; }
box() {   # box NAME: the preset box (288, 18, 196 x 28 in the editor) as NAME.png, once it stays the same
  local f="$OUT/presets_box_$1.png" d
  shot "$f"
  for _ in $(seq 1 20); do
    sleep 0.3; shot "$OUT/presets_box_again.png"
    d="$(compare -metric AE "$f" "$OUT/presets_box_again.png" null: 2>&1 || true)"
    cp "$OUT/presets_box_again.png" "$f"
    [ "$d" = 0 ] && return 0
  done
}

differing() { compare -metric AE -fuzz 3% "$OUT/presets_box_$1.png" "$OUT/presets_box_$2.png" null: 2>&1 || true; }
# same/differs REFERENCE NAME MESSAGE: takes NAME until it matches (or differs from) the
# reference, for a slow program (the sanitizer builds) that is still taking the input in.
same() {
  local d
  for _ in $(seq 1 15); do box "$2"; d="$(differing "$1" "$2")"; [ "$d" -lt 10 ] && break; sleep 0.3; done
  echo "box $1 vs $2: $d pixels differ"; [ "$d" -lt 10 ] || fail "$3"
}
differs() {
  local d
  for _ in $(seq 1 15); do box "$2"; d="$(differing "$1" "$2")"; [ "$d" -ge 30 ] && break; sleep 0.3; done
  echo "box $1 vs $2: $d pixels differ"; [ "$d" -ge 30 ] || fail "$3"
}

menu() { xdotool search --onlyvisible --name '^menu$' 2>/dev/null | head -1 || true; }   # the framework's popup menu window
open_menu() {   # a click on the box, then a wait until its menu window shows
  xdotool mousemove $((EX + 386)) $((EY + 32)) click 1
  for _ in $(seq 1 50); do [ -n "$(menu)" ] && { sleep 0.5; return 0; }; sleep 0.1; done
  fail "the preset box's menu did not open"
}
choose() {   # choose X Y: a click on a menu entry, then a wait until the menu has gone
  # A slow program (the sanitizer builds on a busy machine) may still be taking in the
  # pointer's move when the click comes and let the click pass: the click is given again
  # while the menu is still open.
  xdotool mousemove $((EX + $1)) $((EY + $2)); sleep 0.3
  for _ in 1 2 3; do
    xdotool click 1
    for _ in $(seq 1 50); do [ -z "$(menu)" ] && break; sleep 0.1; done
    [ -z "$(menu)" ] && break
  done
  [ -z "$(menu)" ] || fail "the preset box's menu did not close"
  xdotool mousemove $((EX + 600)) $((EY + 640)); sleep 0.5
}

dialog() { xdotool search --name '^Save Preset$' 2>/dev/null | head -1 || true; }
wait_dialog() {   # wait_dialog open|closed
  for _ in $(seq 1 50); do
    if [ "$1" = open ]; then [ -n "$(dialog)" ] && return 0; else [ -z "$(dialog)" ] && return 0; fi
    sleep 0.1
  done
  fail "the save dialog did not become $1"
}
files() { ls -A "$PRESETS" 2>/dev/null | tr '\n' ' '; }

start
[ -d "$PRESETS" ] || fail "no presets folder at $PRESETS"
xdotool mousemove $((EX + 600)) $((EY + 640)); sleep 0.7
box default
import -window root "$OUT/presets_window_default.png"

# Arrows: next (502, 32) twice, then previous (270, 32) twice.
click 502 32
differs default next1 "next did not change the preset box"
click 502 32
differs next1 next2 "a second next did not change the preset box"
cp "$OUT/presets_box_next2.png" "$OUT/presets_box_stepped_mastering.png"
click 270 32; click 270 32
same default back "two steps back did not come back to Default"

# The box's own menu (the box at 288..484 x 18..46): Vocal, then Default again.
open_menu; choose 319 171
differs default vocal "choosing Vocal in the box did not change it"
open_menu; choose 319 57
same default chosen_default "choosing Default in the box did not bring it back"

# Save (545, 32): the dialog with its initial name; Escape changes nothing.
click 545 32; wait_dialog open
sleep 0.5
import -window root "$OUT/presets_save_dialog.png"
xdotool key Escape; wait_dialog closed
same default escaped "Escape changed the preset box"
[ -z "$(files)" ] || fail "Escape wrote $(files)"

# A blank name and Return: nothing.
click 545 32; wait_dialog open
"$HERE/focus-window.sh" "$(dialog)"
xdotool key ctrl+a BackSpace space space Return; wait_dialog closed
same default blank "a blank name changed the preset box"
[ -z "$(files)" ] || fail "a blank name wrote $(files)"

# Return with the initial name.
click 545 32; wait_dialog open
"$HERE/focus-window.sh" "$(dialog)"
xdotool key Return; wait_dialog closed
sleep 0.8
[ -f "$PRESETS/My Preset.xml" ] || fail "no My Preset.xml in the presets folder (has: $(files))"
differs default saved "saving did not change the preset box"
import -window root "$OUT/presets_window_saved.png"
quit_standalone

# The start-up preset: the exact factory name only.
start Mastering
xdotool mousemove $((EX + 600)) $((EY + 640)); sleep 0.7
same stepped_mastering startup_mastering "KAVELO_PRESET=Mastering does not show Mastering"
import -window root "$OUT/presets_window_mastering.png"
quit_standalone

start mastering
xdotool mousemove $((EX + 600)) $((EY + 640)); sleep 0.7
same default startup_lower "KAVELO_PRESET=mastering does not show Default"
quit_standalone
echo "presets window test passed"

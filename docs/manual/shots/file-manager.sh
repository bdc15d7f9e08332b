#!/usr/bin/env bash
# Drive script for scripts/screenshots: runs beside the demo (dovuvavarovod --demo) with DISPLAY,
# DVV_LANG (en|uk) and DVV_SHOT_MODE set; what is active at the end is the picture.
set -u
W=${DVV_MAIN_WINDOW:-$(xdotool search --onlyvisible --name 'Dovuvavarovod' | head -1)}
menu() { # menu K N: the K-th entry of the main menu bar (0 = Exit), its N-th enabled item
  xdotool windowactivate --sync "$W"; sleep 0.2
  xdotool key alt; sleep 0.2
  for _ in $(seq "$1"); do xdotool key Right; done
  xdotool key Down; sleep 0.3
  for _ in $(seq 2 "$2"); do xdotool key Down; done
  xdotool key Return; sleep 0.5
}
search_demo() { # Bus -> Connection, then the search of addresses 1..LAST
  menu 1 2; sleep 1
  xdotool key ctrl+f; sleep 1.5
  xdotool key Tab ctrl+a; xdotool type "$1"; xdotool key Tab Tab space; sleep $(( $1 / 2 + 1 ))
  xdotool key Escape; sleep 0.5
}
# The demo starts in English; scripts/screenshots switches the language before this script runs
# (it sets DVV_MAIN_WINDOW). Run by hand, "Languages" -> "Українська" for the Ukrainian pictures.
if [ -z "${DVV_MAIN_WINDOW:-}" ] && [ "${DVV_LANG:-en}" = uk ]; then menu 4 2; fi
# The weight controller's file manager (demo address 12, object 18) after "Passport.txt" was copied to
# the computer: the device file picked with "…", the computer file typed in, "Copy device → computer".
search_demo 13
xdotool windowactivate --sync "$W"
xdotool mousemove --window "$W" 449 302 click --repeat 2 1; sleep 4    # the twelfth row: Settings
P=$(xdotool search --onlyvisible --name '^(Device parameters|Параметри пристрою)' | head -1)
xdotool windowactivate --sync "$P"; xdotool mousemove --window "$P" 151 421 click --repeat 2 1; sleep 3   # object #18
F=$(xdotool search --onlyvisible --name '^(File manager|Файловий менеджер)$' | head -1)
xdotool windowactivate --sync "$F"; xdotool key space; sleep 3        # "…" of the device's file
xdotool key Down Up Return; sleep 1                  # the first file, OK
for _ in 1 2 3 4; do xdotool key Tab; done              # the computer's "Input data file" "…"
xdotool key space; sleep 1.5
# A short path, so that the field shows it whole; the copy is removed again below.
rm -f /tmp/Passport.txt
xdotool type "/tmp/Passport.txt"; xdotool key Return; sleep 1
xdotool key shift+Tab shift+Tab space; sleep 3         # Copy device → computer
rm -f /tmp/Passport.txt

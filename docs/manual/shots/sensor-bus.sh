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
# The sensor bus window of the demo's KVD-VEVA-BUS (address 13), bus 1, polling after "Start / Stop".
search_demo 13
xdotool windowactivate --sync "$W"
xdotool mousemove --window "$W" 449 320 click --repeat 2 1; sleep 4    # the thirteenth row: Settings
P=$(xdotool search --onlyvisible --name '^(Device parameters|Параметри пристрою)' | head -1)
xdotool windowactivate --sync "$P"; xdotool mousemove --window "$P" 151 183 click --repeat 2 1; sleep 4   # object #1
S=$(xdotool search --onlyvisible --name '^(Sensor bus|Шина датчиків)' | head -1)
if [ "${DVV_LANG:-en}" = uk ]; then x=917; else x=816; fi
xdotool windowactivate --sync "$S"; xdotool mousemove --window "$S" $x 221 click 1; sleep 3   # Start / Stop

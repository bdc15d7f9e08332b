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
# The first page of the oscilloscope's wizard with the four inputs of the KVD-AIK-BUS checked.
search_demo 13
menu 3 6; sleep 1.5                                 # Service -> Oscilloscope
O=$(xdotool search --onlyvisible --name '^(Oscilloscope|Осцилограф)$' | head -1)
xdotool windowactivate --sync "$O"; xdotool mousemove --window "$O" 30 14 click 1; sleep 1.5   # Wizard
Z=$(xdotool search --onlyvisible --name '^(Experiment wizard|Майстер експерименту)$' | head -1)
xdotool windowactivate --sync "$Z"
xdotool key space Down space Down space Down space; sleep 0.5

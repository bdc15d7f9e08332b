# Helpers for the drive scripts of docs/manual/shots (sourced: . "$DVV_SHOT_LIB").
#
# scripts/screenshots starts the demo, moves its main window to the top left corner of the screen,
# switches it to $DVV_LANG and then runs a drive script with DISPLAY, DVV_LANG (en|uk),
# DVV_SHOT_MODE, DVV_MAIN_WINDOW (the main window's id) and DVV_WORK_DIR (the program's working
# folder, where its file dialogs start) set. The script ends with the window to show active (or
# calls dvv_fullscreen) and exits 0; dvv_fail stops it with a message.
#
# A typical drive script:
#
#   . "$DVV_SHOT_LIB"
#   dvv_connect                                   # "Bus" -> "Connection"
#   dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
#   dvv_close_search || dvv_fail "the search window did not close"
#   props=$(dvv_open_device 7) || dvv_fail "no properties window"    # row 7 of the list
#   win=$(dvv_open_object "$props" 5) || dvv_fail "no channel window" # its fifth object
#   dvv_activate "$win"
#
# Escape in the main window ends the program (it is the "Exit" shortcut): send Escape only to a
# dialog that has the focus.
#
# Menus and dialogs are driven with the keyboard wherever the program allows it, so that the same
# script works in both languages; only the menu bar's titles are clicked, at their places in each
# language (the toolkit's default font, DejaVu Sans, at the demo's first window size).

dvv_fail() { echo "drive: $*" >&2; exit 1; }

# dvv_pick EN UK: the text for the current language.
dvv_pick() { if [ "${DVV_LANG:-en}" = uk ]; then echo "$2"; else echo "$1"; fi; }

# dvv_wait_window TITLE-REGEX [SECONDS]: print the id of the visible window whose title matches,
# waiting for it (default 15 s).
dvv_wait_window() {
  local re=$1 limit=${2:-15} id i
  for ((i = 0; i < limit * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "$re" 2>/dev/null | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "drive: no window titled /$re/ within $limit s" >&2
  return 1
}

# dvv_wait_gone TITLE-REGEX [SECONDS]: wait until no visible window has that title.
dvv_wait_gone() {
  local re=$1 limit=${2:-15} i
  for ((i = 0; i < limit * 10; i++)); do
    xdotool search --onlyvisible --name "$re" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "drive: the window /$re/ is still open after $limit s" >&2
  return 1
}

# dvv_activate ID: raise and focus a window.
dvv_activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"; sleep 0.3; }

# dvv_keys KEY...: keys to the focused window, with a short pause after.
dvv_keys() { xdotool key --delay 80 "$@"; sleep 0.3; }

# dvv_type TEXT: type into the focused field.
dvv_type() { xdotool type --delay 40 "$1"; sleep 0.2; }

# dvv_click ID X Y: click at X,Y inside window ID.
dvv_click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.4; }

# dvv_double_click ID X Y
dvv_double_click() { xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 120 1; sleep 0.4; }

# Menu bar titles of the main window: 1 Bus, 2 Devices, 3 Service, 4 Languages (x inside the window).
dvv_menu_x() {
  local en=(0 51 100 161 230) uk=(0 57 119 182 233)
  if [ "${DVV_LANG:-en}" = uk ]; then echo "${uk[$1]}"; else echo "${en[$1]}"; fi
}

# dvv_menu N: open menu N of the main window (the items are then reached with Down).
dvv_menu() {
  dvv_activate "$DVV_MAIN_WINDOW"
  xdotool mousemove --window "$DVV_MAIN_WINDOW" "$(dvv_menu_x "$1")" 10 click 1
  sleep 0.5
}

# dvv_menu_item N K: choose the K-th enabled item of menu N (1 = the first).
dvv_menu_item() {
  dvv_menu "$1"
  local k
  for ((k = 0; k < $2; k++)); do xdotool key Down; done
  xdotool key Return
  sleep 0.5
}

# dvv_connect: "Bus" -> "Connection" (the demo's COM1 at 9600 bit/s).
dvv_connect() { dvv_menu_item 1 2; sleep 0.5; }

# dvv_search_all [LAST]: open the search (Ctrl+F), search addresses 1..LAST (default 13: the demo's
# modules) with "Search all devices", wait for it, and leave the search window open and active.
# Prints the search window's id.
dvv_search_all() {
  local last=${1:-13} id
  dvv_activate "$DVV_MAIN_WINDOW"
  xdotool key ctrl+f
  id=$(dvv_wait_window "^$(dvv_pick 'Device detection' 'Пошук пристроїв')\$" 10) || return 1
  dvv_activate "$id"
  # "Initial address" (the same place in both languages), Tab to "Last address", then two Tabs to
  # "Search all devices".
  dvv_click "$id" 300 105
  dvv_keys ctrl+a
  dvv_type 1
  dvv_keys Tab ctrl+a
  dvv_type "$last"
  dvv_keys Tab Tab space
  sleep $((2 + last / 3))
  echo "$id"
}

# dvv_close_search: close the search window (Escape) and come back to the main window.
dvv_close_search() {
  xdotool key Escape
  dvv_wait_gone "^$(dvv_pick 'Device detection' 'Пошук пристроїв')\$" 5 || return 1
  dvv_activate "$DVV_MAIN_WINDOW"
}

# dvv_select_row ROW: select row ROW (1 = the first) of the main window's device list.
dvv_select_row() {
  dvv_activate "$DVV_MAIN_WINDOW"
  # The first row sits 107 px below the window's top, rows are 18 px apart.
  xdotool mousemove --window "$DVV_MAIN_WINDOW" 100 $((107 + ($1 - 1) * 18)) click 1
  sleep 0.3
}

# dvv_menu_click N I: open menu N of the main window and click its I-th item (1 = the first,
# disabled and hidden items counted as the menu shows them).
dvv_menu_click() {
  dvv_menu "$1"
  xdotool mousemove --window "$DVV_MAIN_WINDOW" $(($(dvv_menu_x "$1") + 40)) $((32 + 22 * ($2 - 1))) click 1
  sleep 0.6
}

# The device properties window's title.
dvv_props_title() { dvv_pick '^Device parameters: ' '^Параметри пристрою: '; }

# dvv_open_device ROW: open the device properties window of row ROW ("Settings" by Enter) and print
# its id.
dvv_open_device() {
  dvv_select_row "$1"
  xdotool key Return
  dvv_wait_window "$(dvv_props_title)" 15
}

# dvv_new_window BEFORE [SECONDS]: print the id of a visible window that is not in the list BEFORE
# (the output of dvv_windows taken earlier), waiting for it (default 15 s).
dvv_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | sort; }
dvv_new_window() {
  local before=$1 limit=${2:-15} i id
  for ((i = 0; i < limit * 10; i++)); do
    id=$(comm -13 <(echo "$before") <(dvv_windows) | tail -1)
    [ -n "$id" ] && { sleep 0.5; echo "$id"; return 0; }
    sleep 0.1
  done
  echo "drive: no new window within $limit s" >&2
  return 1
}

# dvv_open_object PROPS K: open the K-th row of the "Objects" page of the properties window PROPS
# (Enter on it) and print the id of the window that opens.
dvv_open_object() {
  local props=$1 k=$2 i before
  dvv_activate "$props"
  dvv_click "$props" 60 183
  for ((i = 1; i < k; i++)); do xdotool key Down; done
  before=$(dvv_windows)
  xdotool key Return
  dvv_new_window "$before" 15
}

# dvv_flash_page PROPS: show the "Flash memory" page of the properties window.
dvv_flash_page() { dvv_activate "$1"; dvv_click "$1" 140 136; }

# dvv_fullscreen: save the whole screen instead of the active window.
dvv_fullscreen() { echo fullscreen >"$DVV_SHOT_MODE"; }

# dvv_menu_keys K N: through the keyboard, the K-th entry of the main menu bar (0 = Exit), its N-th
# enabled item.
dvv_menu_keys() {
  xdotool windowactivate --sync "$DVV_MAIN_WINDOW"; sleep 0.2
  xdotool key alt; sleep 0.2
  for _ in $(seq "$1"); do xdotool key Right; done
  xdotool key Down; sleep 0.3
  for _ in $(seq 2 "$2"); do xdotool key Down; done
  xdotool key Return; sleep 0.5
}

# dvv_search_demo LAST: "Bus" -> "Connection", then the search of addresses 1..LAST, its window
# closed.
dvv_search_demo() {
  dvv_menu_keys 1 2; sleep 1
  xdotool key ctrl+f; sleep 1.5
  xdotool key Tab ctrl+a; xdotool type "$1"; xdotool key Tab Tab space; sleep $(( $1 / 2 + 1 ))
  xdotool key Escape; sleep 0.5
}

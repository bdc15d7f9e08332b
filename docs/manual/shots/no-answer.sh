# Nothing answers: the demo's emulator is told to drop every request ("Service" -> "Emulator",
# page "Faults": drop=1), then a search over addresses 1 to 40 finds nothing and the status bar
# says since when nothing has answered.
. "$DVV_SHOT_LIB"
dvv_connect
# Service: Connection test, Virtual tools, Emulator, ...
dvv_menu_click 3 3
id=$(dvv_wait_window "^$(dvv_pick 'Select devices' 'Вибір пристроїв')\$" 10) || dvv_fail "no emulator window"
dvv_activate "$id"
# The "Faults" page; the focus lands in its fault text.
dvv_keys ctrl+Tab
dvv_type "drop=1"
xdotool key Return
dvv_wait_gone "^$(dvv_pick 'Select devices' 'Вибір пристроїв')\$" 10 || dvv_fail "the emulator window did not close"
sleep 1
dvv_search_all 40 >/dev/null || dvv_fail "the search did not run"
sleep 2
dvv_fullscreen

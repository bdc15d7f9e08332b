# "Group adjust." with the first three devices selected and a KVD-AIK-BUS configuration file:
# the list of devices to write and those skipped as another model.
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
props=$(dvv_open_device 1) || dvv_fail "no properties window"
sleep 1
dvv_flash_page "$props"
dvv_click "$props" 88 208
dvv_wait_window "^$(dvv_pick 'Save configuration' 'Зберегти конфігурацію')" 15 >/dev/null || dvv_fail "no save dialog"
sleep 0.5
xdotool key Return
sleep 4
file=$(ls "$DVV_WORK_DIR"/KVD-AIK-BUS-*.json 2>/dev/null | head -1)
[ -n "$file" ] || dvv_fail "no configuration file was saved in $DVV_WORK_DIR"
xdotool key Return
sleep 0.5
dvv_activate "$props"
xdotool key Escape
dvv_wait_gone "$(dvv_props_title)" 10 || dvv_fail "the properties window did not close"
dvv_select_row 1
xdotool keydown ctrl
xdotool mousemove --window "$DVV_MAIN_WINDOW" 100 125 click 1
xdotool mousemove --window "$DVV_MAIN_WINDOW" 100 143 click 1
xdotool keyup ctrl
sleep 0.5
# "Group adjust." on the tool bar.
dvv_click "$DVV_MAIN_WINDOW" "$(dvv_pick 400 484)" 50
dvv_wait_window "^$(dvv_pick 'Load configuration' 'Завантажити конфігурацію')" 15 >/dev/null || dvv_fail "no file dialog"
sleep 0.5
dvv_type "$(basename "$file")"
xdotool key Return
id=$(dvv_wait_window "^$(dvv_pick 'Group adjustment' 'Групове налаштування')\$" 15) || dvv_fail "no group adjustment window"
sleep 1
dvv_fullscreen

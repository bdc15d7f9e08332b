# The main window in Lite mode: "Service" -> "Change Dovuvavarovod mode", answered "Yes".
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
# Service: Connection test, Virtual tools, Emulator, Emulator statistics, Change mode, ...
dvv_menu_click 3 5
sleep 0.5
xdotool key Return
dvv_wait_window '^ZUVO Dovuvavarovod Lite$' 10 >/dev/null || dvv_fail "the program did not go to Lite mode"
dvv_select_row 1
dvv_activate "$DVV_MAIN_WINDOW"

# "Service" -> "Connection test" with the first device selected: transactions and errors counted.
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
dvv_select_row 1
dvv_menu_click 3 1
id=$(dvv_wait_window "^$(dvv_pick 'Test Connection Channel' 'Тест каналу зв.язку')\$" 10) || dvv_fail "no connection test window"
sleep 4
dvv_activate "$id"

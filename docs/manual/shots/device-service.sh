# "Service" in the device properties window: firmware version and machine time.
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
props=$(dvv_open_device 7) || dvv_fail "no properties window"
sleep 1
dvv_click "$props" 50 105
id=$(dvv_wait_window "^$(dvv_pick 'Device Service' 'Сервіс пристрою')\$" 10) || dvv_fail "no service window"
sleep 2
dvv_fullscreen

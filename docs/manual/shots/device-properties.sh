# The device properties window of the KVD-DIO-BUS at address 7, its "Objects" page.
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
id=$(dvv_open_device 7) || dvv_fail "no properties window"
sleep 1
dvv_activate "$id"

# The discrete manager of the KVD-DIO-BUS (object 17, the ninth row).
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
props=$(dvv_open_device 7) || dvv_fail "no properties window"
sleep 1
win=$(dvv_open_object "$props" 9) || dvv_fail "no discrete manager window"
sleep 3
dvv_activate "$win"

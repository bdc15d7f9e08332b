# The property sheet of the universal Modbus map constructor of the KVD-DIO-VIXPro (address 11, the
# seventh object row).
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
props=$(dvv_open_device 11) || dvv_fail "no properties window"
sleep 1
win=$(dvv_open_object "$props" 7) || dvv_fail "no property sheet"
sleep 3
dvv_activate "$win"

# The system health controller of the KVD-AO-BUS (its fifth object row).
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
props=$(dvv_open_device 3) || dvv_fail "no properties window"
sleep 1
win=$(dvv_open_object "$props" 5) || dvv_fail "no health controller window"
sleep 3
dvv_activate "$win"

# The "Flash memory" page of the KVD-AIK-BUS's properties window.
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
props=$(dvv_open_device 1) || dvv_fail "no properties window"
sleep 1
dvv_flash_page "$props"

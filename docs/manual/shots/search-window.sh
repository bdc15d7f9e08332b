# The search window after "Search all devices" over the demo's addresses 1 to 13.
. "$DVV_SHOT_LIB"
dvv_connect
id=$(dvv_search_all 13) || dvv_fail "the search did not run"
dvv_activate "$id"
dvv_fullscreen

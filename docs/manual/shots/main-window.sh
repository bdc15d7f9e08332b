# The main window after a search of the demo bus: thirteen modules, the first selected.
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
dvv_select_row 1
dvv_activate "$DVV_MAIN_WINDOW"

# The analog input window of the KVD-AIK-BUS's first input, polling after "Start". The demo's
# emulator opens its signal generator beside it; the generator is moved out of the way.
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
props=$(dvv_open_device 1) || dvv_fail "no properties window"
sleep 1
win=$(dvv_open_object "$props" 1) || dvv_fail "no analog input window"
sleep 1
before=$(dvv_windows)
# "Start" in the "Result" block.
dvv_click "$win" 502 314
gen=$(dvv_new_window "$before" 10) || dvv_fail "the generator did not open"
xdotool windowmove "$gen" 600 700
sleep 4
dvv_activate "$win"

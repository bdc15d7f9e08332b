# F1 in the analog input window of the KVD-AIK-BUS's first input: the help window opens beside it at
# the manual's section on analog inputs.
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
props=$(dvv_open_device 1) || dvv_fail "no properties window"
sleep 1
win=$(dvv_open_object "$props" 1) || dvv_fail "no analog input window"
sleep 1
dvv_activate "$win"
before=$(dvv_windows)
xdotool key F1
help=$(dvv_new_window "$before" 10) || dvv_fail "F1 opened no help window"
xdotool windowsize "$help" 900 640
xdotool windowmove "$help" 360 120
sleep 1.5
dvv_fullscreen

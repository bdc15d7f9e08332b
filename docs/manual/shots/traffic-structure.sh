. "$DVV_SHOT_LIB"
W=$DVV_MAIN_WINDOW
# The traffic window's "Structure" page: a search request of the demo, decoded.
dvv_menu_keys 1 2; sleep 1                                   # Bus -> Connection
xdotool key F2; sleep 1.5
T=$(xdotool search --onlyvisible --name '^(Traffic|Трафік)$' | head -1)
xdotool windowactivate --sync "$T"; xdotool mousemove --window "$T" 30 14 click 1; sleep 0.5   # Capture
xdotool windowactivate --sync "$W"; sleep 0.3
xdotool key ctrl+f; sleep 1.5
xdotool key Tab ctrl+a; xdotool type 5; xdotool key Tab Tab space; sleep 3
xdotool key Escape; sleep 0.5
xdotool windowactivate --sync "$T"; xdotool mousemove --window "$T" 30 14 click 1; sleep 0.5   # Capture off
xdotool mousemove --window "$T" 200 120 click 1; sleep 0.3
xdotool key Down; sleep 0.3                          # the request before the newest answer
xdotool mousemove --window "$T" 118 42 click 1; sleep 0.8   # Structure

. "$DVV_SHOT_LIB"
W=$DVV_MAIN_WINDOW
# The sensor bus window of the demo's KVD-VEVA-BUS (address 13), bus 1, polling after "Start / Stop".
dvv_search_demo 13
xdotool windowactivate --sync "$W"
xdotool mousemove --window "$W" 449 320 click --repeat 2 1; sleep 4    # the thirteenth row: Settings
P=$(xdotool search --onlyvisible --name '^(Device parameters|Параметри пристрою)' | head -1)
xdotool windowactivate --sync "$P"; xdotool mousemove --window "$P" 151 183 click --repeat 2 1; sleep 4   # object #1
S=$(xdotool search --onlyvisible --name '^(Sensor bus|Шина датчиків)' | head -1)
if [ "${DVV_LANG:-en}" = uk ]; then x=917; else x=816; fi
xdotool windowactivate --sync "$S"; xdotool mousemove --window "$S" $x 221 click 1; sleep 3   # Start / Stop

. "$DVV_SHOT_LIB"
W=$DVV_MAIN_WINDOW
# The oscilloscope recording the four analog inputs of the demo's KVD-AIK-BUS (address 1):
# Wizard, the four channels checked, Done, Done, Start; time scale "1 m", vertical range 20.
dvv_search_demo 13
dvv_menu_keys 3 6; sleep 1.5                                 # Service -> Oscilloscope
O=$(xdotool search --onlyvisible --name '^(Oscilloscope|Осцилограф)$' | head -1)
xdotool windowactivate --sync "$O"; xdotool mousemove --window "$O" 30 14 click 1; sleep 1.5   # Wizard
Z=$(xdotool search --onlyvisible --name '^(Experiment wizard|Майстер експерименту)$' | head -1)
xdotool windowactivate --sync "$Z"
xdotool key space Down space Down space Down space; sleep 0.3
xdotool mousemove --window "$Z" 502 417 click 1; sleep 1                                       # Done
xdotool mousemove --window "$Z" 502 417 click 1; sleep 1                                       # Done (summary)
xdotool windowactivate --sync "$O"
if [ "${DVV_LANG:-en}" = uk ]; then x=99 v=327 t=386; else x=84 v=269 t=388; fi
xdotool mousemove --window "$O" $x 14 click 1; sleep 2                                         # Start
xdotool mousemove --window "$O" $t 143 click 1; sleep 0.3                                      # 1 m
xdotool mousemove --window "$O" $v 170 click 1; sleep 14                                       # ±20

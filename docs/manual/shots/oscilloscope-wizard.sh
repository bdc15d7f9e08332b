. "$DVV_SHOT_LIB"
W=$DVV_MAIN_WINDOW
# The first page of the oscilloscope's wizard with the four inputs of the KVD-AIK-BUS checked.
dvv_search_demo 13
dvv_menu_keys 3 6; sleep 1.5                                 # Service -> Oscilloscope
O=$(xdotool search --onlyvisible --name '^(Oscilloscope|Осцилограф)$' | head -1)
xdotool windowactivate --sync "$O"; xdotool mousemove --window "$O" 30 14 click 1; sleep 1.5   # Wizard
Z=$(xdotool search --onlyvisible --name '^(Experiment wizard|Майстер експерименту)$' | head -1)
xdotool windowactivate --sync "$Z"
xdotool key space Down space Down space Down space; sleep 0.5

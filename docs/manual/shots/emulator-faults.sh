. "$DVV_SHOT_LIB"
W=$DVV_MAIN_WINDOW
# The emulator's "Faults" page with a fault list typed in and checked.
dvv_menu_keys 3 2; sleep 1.5                                 # Service -> Emulator
E=$(xdotool search --onlyvisible --name '^(Select devices|Вибір пристроїв)$' | head -1)
xdotool windowactivate --sync "$E"; xdotool key ctrl+Tab; sleep 0.5
xdotool type 'delay=5-40,drop=0.05,device=2:stop-after=100:resume-after=10'; sleep 0.5

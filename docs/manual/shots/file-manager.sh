. "$DVV_SHOT_LIB"
W=$DVV_MAIN_WINDOW
# The weight controller's file manager (demo address 12, object 18) after "Passport.txt" was copied to
# the computer: the device file picked with "…", the computer file typed in, "Copy device → computer".
dvv_search_demo 13
xdotool windowactivate --sync "$W"
xdotool mousemove --window "$W" 449 302 click --repeat 2 1; sleep 4    # the twelfth row: Settings
P=$(xdotool search --onlyvisible --name '^(Device parameters|Параметри пристрою)' | head -1)
xdotool windowactivate --sync "$P"; xdotool mousemove --window "$P" 151 421 click --repeat 2 1; sleep 3   # object #18
F=$(xdotool search --onlyvisible --name '^(File manager|Файловий менеджер)$' | head -1)
xdotool windowactivate --sync "$F"; xdotool key space; sleep 3        # "…" of the device's file
xdotool key Down Up Return; sleep 1                  # the first file, OK
for _ in 1 2 3 4; do xdotool key Tab; done              # the computer's "Input data file" "…"
xdotool key space; sleep 1.5
# A short path, so that the field shows it whole; the copy is removed again below.
rm -f /tmp/Passport.txt
xdotool type "/tmp/Passport.txt"; xdotool key Return; sleep 1
xdotool key shift+Tab shift+Tab space; sleep 3         # Copy device → computer
rm -f /tmp/Passport.txt

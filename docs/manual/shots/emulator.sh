. "$DVV_SHOT_LIB"
W=$DVV_MAIN_WINDOW
# "Service" -> "Emulator": the demo's running modules on "The demo line".
dvv_menu_keys 3 2; sleep 1.5

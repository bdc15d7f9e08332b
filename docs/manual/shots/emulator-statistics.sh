. "$DVV_SHOT_LIB"
W=$DVV_MAIN_WINDOW
# "Service" -> "Emulator statistics" after a search of the demo line: each module's counters.
dvv_search_demo 13
dvv_menu_keys 3 4; sleep 2                                   # Service -> Emulator statistics

# The serial line's settings: "Bus" -> "Settings" with the serial port chosen.
. "$DVV_SHOT_LIB"
dvv_menu_item 1 1
id=$(dvv_wait_window "^$(dvv_pick 'Settings' 'Налаштування')\$" 10) || dvv_fail "no settings window"
dvv_activate "$id"

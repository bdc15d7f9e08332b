# The TCP converter's settings: the access point button's arrow -> "TCP Port", then the button.
. "$DVV_SHOT_LIB"
dvv_activate "$DVV_MAIN_WINDOW"
# The arrow beside "Com Port" / "COM-порт".
dvv_click "$DVV_MAIN_WINDOW" "$(dvv_pick 127 147)" 50
dvv_keys Down Down Return
dvv_menu_item 1 1
id=$(dvv_wait_window "^$(dvv_pick 'TCP connection settings' 'Параметри TCP-з.єднання')\$" 10) \
  || dvv_fail "no TCP settings window"
dvv_activate "$id"

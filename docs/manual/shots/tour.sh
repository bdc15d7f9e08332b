#!/usr/bin/env bash
# The README's tour of the demo: "Connection", "Search", "Search all devices"; the picture is the main
# window listing the demo's thirteen modules (the search window closed).
set -eu
main=$(xdotool search --sync --onlyvisible --name '^ZUVO Dovuvavarovod' | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
# "Connection" on the tool bar (the fourth button).
xdotool mousemove --window "$main" 176 60 click 1
sleep 1
# "Search" (Ctrl+F) opens the search window.
# (Sent to the focused window through XTEST: an event sent to a window with --window can leave
# the key repeating, and the search window's first field fills with "f".)
xdotool key --clearmodifiers ctrl+f
sleep 1.5
search=$(xdotool getactivewindow)
eval "$(xdotool getwindowgeometry --shell "$search")"
# The address range, typed as a user would (the first field has the focus): 1 to 20 holds the
# demo's thirteen modules and keeps the search short.
xdotool key --clearmodifiers ctrl+a
xdotool type 1
xdotool key Tab ctrl+a
xdotool type 20
sleep 0.3
# "Search all devices", below the address fields. The pointer rests before the click: a press that
# comes with the move can land before the button knows the pointer is over it.
xdotool mousemove $((X + 194)) $((Y + 198))
sleep 0.5
xdotool click 1
sleep "${DVV_TOUR_SEARCH_S:-6}"
# "Close" the search window; the main window keeps the list.
xdotool mousemove $((X + 598)) $((Y + 198))
sleep 0.5
xdotool click 1
sleep 0.5
xdotool windowactivate --sync "$main" 2>/dev/null || true

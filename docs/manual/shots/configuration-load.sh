# "Load configuration…": a file saved from the KVD-AIK-BUS with one setting changed lists the
# difference before anything is written.
. "$DVV_SHOT_LIB"
dvv_connect
dvv_search_all 13 >/dev/null || dvv_fail "the search did not run"
dvv_close_search || dvv_fail "the search window did not close"
props=$(dvv_open_device 1) || dvv_fail "no properties window"
sleep 1
dvv_flash_page "$props"
# "Save configuration…": the file dialog offers KVD-AIK-BUS-<serial>.json in the working folder.
dvv_click "$props" 88 208
dvv_wait_window "^$(dvv_pick 'Save configuration' 'Зберегти конфігурацію')" 15 >/dev/null || dvv_fail "no save dialog"
sleep 0.5
xdotool key Return
sleep 4
file=$(ls "$DVV_WORK_DIR"/KVD-AIK-BUS-*.json 2>/dev/null | head -1)
[ -n "$file" ] || dvv_fail "no configuration file was saved in $DVV_WORK_DIR"
xdotool key Return   # the "saved" message
sleep 0.5
# Change channel 1's response time in the file, as another device of the plant might have it.
python3 - "$file" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
for s in doc["channels"][0]["settings"]:
    if s["name"] == "responseTime":
        s["transfers"][0]["value"] = 7
        s["meaning"] = "7 ms"
json.dump(doc, open(path, "w"), indent=4)
PY
dvv_activate "$props"
dvv_click "$props" 88 236
dvv_wait_window "^$(dvv_pick 'Load configuration' 'Завантажити конфігурацію')" 15 >/dev/null || dvv_fail "no load dialog"
sleep 0.5
dvv_type "$(basename "$file")"
xdotool key Return
id=$(dvv_wait_window "$(dvv_pick ' at address 1$' ' за адресою 1$')" 15) || dvv_fail "no list of differences"
sleep 1
dvv_activate "$id"

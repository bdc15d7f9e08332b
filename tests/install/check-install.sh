#!/usr/bin/env bash
# Installs the build into a scratch folder and checks what a user's system would get: the programs
# run from bin and say their version without a display, the desktop entry validates, the three manual
# pages render without warnings and name every option and the user manual, the completion completes,
# the icon is there at every size, and all of it still works after the whole prefix is moved
# elsewhere; the Wireshark dissector is installed where Wireshark loads it; the user manual is
# installed and the moved program finds it.
#   check-install.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /opt/dvv >"$tmp/install.log" ||
    { cat "$tmp/install.log" >&2; fail "cmake --install"; }
prefix="$tmp/root/opt/dvv"

for f in bin/dovuvavarovod bin/dovuvavarovod-cli share/applications/dovuvavarovod.desktop \
         share/man/man1/dovuvavarovod.1 share/man/man1/dovuvavarovod-cli.1 share/man/man1/dovuvavarovod-agent.1 \
         share/bash-completion/completions/dovuvavarovod-cli bin/dovuvavarovod-agent \
         share/doc/dovuvavarovod/examples/dovuvavarovod-agent.yaml lib/systemd/system/dovuvavarovod-agent.service; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for n in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${n}x${n}/apps/dovuvavarovod.png"
    [ -s "$png" ] || fail "the ${n}x${n} icon is not installed"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$size" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $size"
done
# The Wireshark dissector, in the library folder the build was configured with; where tshark is
# installed, it loads from there as a plug-in of the user's own folder and knows our fields.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
plugin="$prefix/${libdir:-lib}/wireshark/plugins/nerix.lua"
[ -s "$plugin" ] || fail "the Wireshark dissector is not installed as ${libdir:-lib}/wireshark/plugins/nerix.lua"
if command -v tshark >/dev/null; then
    mkdir -p "$tmp/home/.local/lib"
    ln -s "$(dirname "$(dirname "$plugin")")" "$tmp/home/.local/lib/wireshark"
    HOME="$tmp/home" tshark -G fields >"$tmp/fields" 2>"$tmp/tshark.err" || true
    grep -qP "\tnerix\.crc_ok\t" "$tmp/fields" ||
        { cat "$tmp/tshark.err" >&2; fail "tshark does not load the installed dissector"; }
fi
# Nothing of the build (tests, benchmarks, tools) leaks into bin.
[ "$(ls "$prefix/bin" | sort | tr '\n' ' ')" = "dovuvavarovod dovuvavarovod-agent dovuvavarovod-cli " ] ||
    fail "bin holds $(ls "$prefix/bin")"

check_programs() {
    local bin=$1
    "$bin/dovuvavarovod-cli" --version | grep -q '^dovuvavarovod-cli [0-9]' || fail "dovuvavarovod-cli --version"
    # The windowed program answers these before it looks for a display.
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$bin/dovuvavarovod" --version |
        grep -q '^dovuvavarovod [0-9]' || fail "dovuvavarovod --version"
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$bin/dovuvavarovod" --help | grep -q -- '--demo' ||
        fail "dovuvavarovod --help does not list --demo"
}
check_programs "$prefix/bin"

# The plant agent: its installed example passes its own check, and its unit names the installed
# program and configuration and passes systemd's verification (where systemd-analyze exists).
"$prefix/bin/dovuvavarovod-agent" --version | grep -q '^dovuvavarovod-agent [0-9]' || fail "dovuvavarovod-agent --version"
"$prefix/bin/dovuvavarovod-agent" --check --config "$prefix/share/doc/dovuvavarovod/examples/dovuvavarovod-agent.yaml" \
    >/dev/null || fail "the installed example configuration does not pass --check"
# The configuration goes to the prefix's etc, or to /etc for a build configured for /usr (the package).
agent_conf="$prefix/etc/dovuvavarovod-agent.yaml"
[ -e "$agent_conf" ] || agent_conf="$tmp/root/etc/dovuvavarovod-agent.yaml"
[ -e "$agent_conf" ] || fail "etc/dovuvavarovod-agent.yaml is not installed"
cmp -s "$agent_conf" "$prefix/share/doc/dovuvavarovod/examples/dovuvavarovod-agent.yaml" ||
    fail "etc/dovuvavarovod-agent.yaml is not the example"
unit="$prefix/lib/systemd/system/dovuvavarovod-agent.service"
for line in '^ExecStart=.*/bin/dovuvavarovod-agent --config .*/dovuvavarovod-agent.yaml$' '^User=dovuvavarovod-agent$' \
            '^SupplementaryGroups=dialout$' '^StateDirectory=dovuvavarovod-agent$' '^ExecReload=/bin/kill -HUP \$MAINPID$' \
            '^Restart=on-failure$'; do
    grep -q "$line" "$unit" || fail "the agent's unit has no line $line"
done
if command -v systemd-analyze >/dev/null; then
    # Verified as it would run from this prefix: the program it starts must exist.
    mkdir -p "$tmp/unit"
    sed "s#=[^ =]*/bin/dovuvavarovod-agent#=$prefix/bin/dovuvavarovod-agent#g" "$unit" >"$tmp/unit/dovuvavarovod-agent.service"
    systemd-analyze verify "$tmp/unit/dovuvavarovod-agent.service" 2>"$tmp/verify.err" ||
        { cat "$tmp/verify.err" >&2; fail "systemd-analyze verify dovuvavarovod-agent.service"; }
fi

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/dovuvavarovod.desktop" || fail "desktop-file-validate"
fi
grep -q '^Icon=dovuvavarovod$' "$prefix/share/applications/dovuvavarovod.desktop" || fail "desktop entry icon"
grep -q '^Categories=.*Development;.*Electronics;' "$prefix/share/applications/dovuvavarovod.desktop" ||
    fail "desktop entry categories"

if command -v man >/dev/null; then
    for page in dovuvavarovod dovuvavarovod-cli dovuvavarovod-agent; do
        out=$(MANWIDTH=100 LC_ALL=C.UTF-8 man --warnings -l "$prefix/share/man/man1/$page.1" 2>"$tmp/man.err") ||
            fail "man -l $page.1"
        [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err" >&2; fail "man warns about $page.1"; }
        grep -q "SYNOPSIS" <<<"$out" || fail "$page.1 renders no SYNOPSIS"
        # Each page leads to the user manual, installed and in the program.
        grep -q "/usr/share/doc/dovuvavarovod/manual/en/index.md" <<<"$out" || fail "$page.1 does not name the manual"
        grep -q "F1 opens it" <<<"$out" || fail "$page.1 does not mention F1"
        # Every option the program's --help lists is on its page.
        for option in $(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/$page" --help |
                        sed -n 's/^  \(-[a-z], \)\{0,1\}\(--[a-z][a-z-]*\).*/\2/p'); do
            grep -q -- "$option" <<<"$out" || fail "$page.1 does not show $option"
        done
    done
    out=$(MANWIDTH=100 LC_ALL=C.UTF-8 man -l "$prefix/share/man/man1/dovuvavarovod-cli.1")
    for word in read write info settings scan emulate monitor profiles --address --devices --save; do
        grep -q -- "$word" <<<"$out" || fail "dovuvavarovod-cli.1 does not show $word"
    done
fi

got=$(bash -c "source '$prefix/share/bash-completion/completions/dovuvavarovod-cli';
               COMP_WORDS=(dovuvavarovod-cli em); COMP_CWORD=1; _dovuvavarovod_cli; echo \"\${COMPREPLY[*]}\"")
[ "$got" = "emulate" ] || fail "completion of 'em' gave '$got'"

# A moved prefix: the programs find their data by their own place, not by the prefix they were
# installed with.
mv "$prefix" "$tmp/moved"
check_programs "$tmp/moved/bin"
# Started from a folder that has no profiles of its own, the program reads the installed ones.
[ -s "$tmp/moved/share/dovuvavarovod/DB/DevicesXMLProfiles/KVD-AIK-BUS.xml" ] ||
    fail "the device profiles are not installed"
mkdir -p "$tmp/elsewhere"
out=$(cd "$tmp/elsewhere" && "$tmp/moved/bin/dovuvavarovod-cli" profiles 2>"$tmp/profiles.err") ||
    { cat "$tmp/profiles.err" >&2; fail "dovuvavarovod-cli profiles"; }
grep -q "^folder: $tmp/moved/share/dovuvavarovod/DB/DevicesXMLProfiles$" <<<"$out" ||
    fail "profiles read from the wrong folder: $out"
grep -q "^KVD-AIK-BUS  objects 5  spaces 6" <<<"$out" || fail "profiles does not list KVD-AIK-BUS: $out"
grep -q "^10 profiles$" <<<"$out" || fail "profiles found $(tail -1 <<<"$out")"
[ ! -s "$tmp/profiles.err" ] || { cat "$tmp/profiles.err" >&2; fail "profiles warns"; }

# The user manual: every page and picture of docs/manual (not the drive scripts that make the
# pictures) under share/doc/dovuvavarovod/manual, where the moved program finds it from its own place.
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
manual="$tmp/moved/share/doc/dovuvavarovod/manual"
if [ -f "$src/docs/manual/en/index.md" ]; then
    (cd "$src/docs/manual" && find . -path ./shots -prune -o -type f \( -name '*.md' -o -name '*.png' -o -name '*.jpg' \
        -o -name '*.svg' \) -print | sort) >"$tmp/manual.src"
    [ -d "$manual" ] || fail "the manual is not installed in share/doc/dovuvavarovod/manual"
    (cd "$manual" && find . -type f | sort) >"$tmp/manual.installed"
    diff "$tmp/manual.src" "$tmp/manual.installed" >&2 || fail "the installed manual's files are not docs/manual's"
    cmp -s "$src/docs/manual/en/index.md" "$manual/en/index.md" || fail "the installed en/index.md differs"
    got=$(env -u DVV_MANUAL_DIR "$tmp/moved/bin/dovuvavarovod" --manual-path) ||
        fail "dovuvavarovod --manual-path finds no manual in the moved prefix"
    [ "$got" = "$manual" ] || fail "the manual was found in $got, not in $manual"
else
    # A tree without the manual installs none, and the program says where it looked.
    if out=$(env -u DVV_MANUAL_DIR "$tmp/moved/bin/dovuvavarovod" --manual-path 2>&1); then
        fail "--manual-path found a manual in $out"
    fi
    grep -qF "$manual" <<<"$out" || fail "--manual-path does not name $manual: $out"
fi
echo "installed layout OK"

#!/usr/bin/env bash
# usage: test_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$work/out/vkt-lcd_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no $deb"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/vkt-lcd usr/bin/vkt-lcd-cli usr/bin/vkt-sim \
         usr/share/applications/vkt-lcd.desktop \
         usr/share/mime/packages/vkt-lcd.xml \
         usr/share/icons/hicolor/scalable/apps/vkt-lcd.svg \
         usr/share/icons/hicolor/16x16/apps/vkt-lcd.png \
         usr/share/icons/hicolor/256x256/apps/vkt-lcd.png \
         usr/share/man/man1/vkt-lcd.1.gz usr/share/man/man1/vkt-lcd-cli.1.gz usr/share/man/man1/vkt-sim.1.gz \
         usr/share/man/zh_CN/man1/vkt-lcd.1.gz usr/share/man/zh_CN/man1/vkt-lcd-cli.1.gz \
         usr/share/man/zh_CN/man1/vkt-sim.1.gz \
         usr/share/bash-completion/completions/vkt-lcd-cli \
         usr/share/doc/vkt-lcd/copyright; do
    [ -s "$root/$f" ] || fail "missing $f"
done

file "$root/usr/share/icons/hicolor/48x48/apps/vkt-lcd.png" | grep -q '48 x 48' || fail "48x48 icon has the wrong size"

# The installed programs start from the unpacked root.
export QT_QPA_PLATFORM=offscreen
export HOME="$work/home"
"$root/usr/bin/vkt-lcd-cli" --help >"$work/cli-help.txt" || fail "vkt-lcd-cli --help"
"$root/usr/bin/vkt-sim" --help >"$work/sim-help.txt" || fail "vkt-sim --help"
grep -q 'commands:' "$work/cli-help.txt" || fail "vkt-lcd-cli --help lists no commands"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed"
desktop-file-validate "$root/usr/share/applications/vkt-lcd.desktop" || fail "desktop entry does not validate"
grep -q '^MimeType=application/x-vkt-batch;' "$root/usr/share/applications/vkt-lcd.desktop" || fail "desktop entry has no batch MIME type"
grep -q 'pattern="\*.obf"' "$root/usr/share/mime/packages/vkt-lcd.xml" || fail "MIME type has no .obf glob"

# The man page of the command-line tool describes every command the tool has.
man_text=$(zcat "$root/usr/share/man/man1/vkt-lcd-cli.1.gz")
commands=$(sed -n '/^commands:/,/^$/s/^  \([a-z][a-z-]*\).*/\1/p' "$work/cli-help.txt" | sort -u)
[ -n "$commands" ] || fail "no commands found in --help"
for c in $commands; do
    grep -q "^\.SS $c\$" <<<"$man_text" || fail "man vkt-lcd-cli has no section for '$c'"
done
if command -v groff >/dev/null; then
    warnings=$(zcat "$root/usr/share/man/man1/vkt-lcd-cli.1.gz" | groff -man -Tutf8 -ww -z 2>&1 || true)
    [ -z "$warnings" ] || fail "groff warnings: $warnings"
fi

# The bash completion offers the tool's commands.
completion=$(PATH="$root/usr/bin:$PATH" bash -c "
    _init_completion() { return 0; }; _filedir() { :; }
    source '$root/usr/share/bash-completion/completions/vkt-lcd-cli'
    _vkt_lcd_cli_commands")
for c in info picture text; do
    grep -qx "$c" <<<"$completion" || fail "completion lacks '$c'"
done

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6widgets6 qt6-qpa-plugins fonts-wqy-microhei; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "package $deb: files, programs, desktop entry, man pages, completion and dependencies checked"

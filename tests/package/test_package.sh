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
         usr/share/vkt-lcd/wireshark/vkt-a.lua \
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
# Any command but a usage request runs in the commands module installed beside the tool.
"$root/usr/bin/vkt-lcd-cli" --quiet convert "$root/usr/share/icons/hicolor/48x48/apps/vkt-lcd.png" "$work/icon.bin" \
    --resolution 48x48 --bits 16 || fail "vkt-lcd-cli convert through its commands module"
[ "$(stat -c %s "$work/icon.bin")" = 4608 ] || fail "vkt-lcd-cli convert wrote $(stat -c %s "$work/icon.bin") bytes, not 4608"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed"
desktop-file-validate "$root/usr/share/applications/vkt-lcd.desktop" || fail "desktop entry does not validate"
grep -q '^MimeType=application/x-vkt-batch;' "$root/usr/share/applications/vkt-lcd.desktop" || fail "desktop entry has no batch MIME type"
grep -q 'pattern="\*.obf"' "$root/usr/share/mime/packages/vkt-lcd.xml" || fail "MIME type has no .obf glob"
# The batch file type installs without a word from the MIME database.
xmllint --noout "$root/usr/share/mime/packages/vkt-lcd.xml" || fail "MIME file is not well-formed XML"
mime="$work/share/mime"
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/vkt-lcd.xml" "$mime/packages/"
mime_said=$(XDG_DATA_HOME="$work/share" update-mime-database "$mime" 2>&1) || fail "update-mime-database failed"
[ -z "$mime_said" ] || fail "update-mime-database: $mime_said"
grep -q '^application/x-vkt-batch' "$mime/types" || fail "MIME database lacks application/x-vkt-batch"

# The man page of the command-line tool describes every command the tool has.
man_text=$(zcat "$root/usr/share/man/man1/vkt-lcd-cli.1.gz")
commands=$(sed -n '/^commands:/,/^$/s/^  \([a-z][a-z-]*\).*/\1/p' "$work/cli-help.txt" | sort -u)
[ -n "$commands" ] || fail "no commands found in --help"
for c in $commands; do
    grep -q "^\.SS $c\$" <<<"$man_text" || fail "man vkt-lcd-cli has no section for '$c'"
done
# Every page reads without a warning and fits 80 columns.
for page in vkt-lcd vkt-lcd-cli vkt-sim; do
    file="$root/usr/share/man/man1/$page.1.gz"
    warnings=$(zcat "$file" | groff -k -man -Tutf8 -ww -z 2>&1 || true)
    [ -z "$warnings" ] || fail "groff warnings in $page: $warnings"
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "man --warnings in $page: $warnings"
    width=$(MANWIDTH=80 man -l "$file" 2>/dev/null | wc -L)
    [ "$width" -le 80 ] || fail "man $page has lines $width columns wide"
done

# The bash completion offers the tool's commands.
completion=$(PATH="$root/usr/bin:$PATH" bash -c "
    _init_completion() { return 0; }; _filedir() { :; }
    source '$root/usr/share/bash-completion/completions/vkt-lcd-cli'
    _vkt_lcd_cli_commands")
for c in info picture text; do
    grep -qx "$c" <<<"$completion" || fail "completion lacks '$c'"
done

# The programs ship stripped; the command-line tool maps no audio library
# until a batch plays a sound, through the sound module installed beside it.
for program in vkt-lcd vkt-lcd-cli vkt-sim; do
    file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
for name in vkt-lcd-cli-commands vkt-lcd-cli-glyphs; do
    cli_module=$(find "$root/usr/lib" -name "$name.so")
    [ -n "$cli_module" ] || fail "no $name module under usr/lib"
    file "$cli_module" | grep -q ', stripped' || fail "the $name module is not stripped"
done
module=$(find "$root/usr/lib" -name 'libvktsound.so')
[ -n "$module" ] || fail "no sound module under usr/lib"
ldd "$root/usr/bin/vkt-lcd-cli" | grep -i multimedia && fail "vkt-lcd-cli links Qt Multimedia"
module_links=$([ -z "$module" ] || ldd "$module")
grep -q Multimedia <<<"$module_links" || fail "the sound module does not link Qt Multimedia"

# The control file: description lines as apt shows them, a real maintainer,
# Recommends only what running needs.
description=$(dpkg-deb -f "$deb" Description)
tail -n +2 <<<"$description" | grep -v '^ ' && fail "description lines must start with a space: $description"
grep -q ';' <<<"$description" && fail "description holds a list separator: $description"
[ "$(wc -l <<<"$description")" -gt 1 ] || fail "description has no long text"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -q '<[^@]*@[^.]*\.[^>]*>' <<<"$maintainer" && ! grep -q localhost <<<"$maintainer" ||
    fail "maintainer is not a real address: $maintainer"
grep -q xdg-utils <<<"$(dpkg-deb -f "$deb" Recommends)" && fail "Recommends pulls xdg-utils"
grep -q xdg-utils <<<"$(dpkg-deb -f "$deb" Suggests)" || fail "Suggests lacks xdg-utils"

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6widgets6 qt6-qpa-plugins fonts-wqy-microhei; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "package $deb: files, programs, desktop entry, man pages, completion and dependencies checked"

#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and checks what
# a user gets from it: the files, the package fields, the dependencies
# computed from the executable, and metadata that validates as installed.
#
#   check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
debs=("$work"/quarvel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no single quarvel_*.deb"; ls "$work"; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb")"
dpkg-deb -I "$deb"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
echo "$contents"

id=org.example.Quarvel
for path in \
    ./usr/games/quarvel \
    ./usr/share/applications/$id.desktop \
    ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$id.png \
    ./usr/share/man/man6/quarvel.6.gz \
    ./usr/share/doc/quarvel/copyright \
    ./usr/share/doc/quarvel/changelog.gz \
    ./usr/share/doc/quarvel/fonts/{ms_sans_serif,LiberationSans,YanoneKaffeesatz}.LICENSE
do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
outside=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
copies=$(grep -c '/quarvel$' <<<"$contents" || true)
[ "$copies" -eq 1 ] || fail "$copies copies of the executable: $(grep '/quarvel$' <<<"$contents")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quarvel ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section), not games"
[[ "$(field Maintainer)" == *@example.org\> ]] || fail "maintainer $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no description"
depends=$(field Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
# Each library the program loads, by the package that holds it on this
# release, whatever the release calls it (Debian 13 renamed some for its
# 64-bit time: libqt6core6t64). libcanberra is opened at the first beep
# rather than linked.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
arch=$(dpkg --print-architecture)
linked=$(readelf -d "$work/root/usr/games/quarvel" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6 libjpeg.so.62 libc.so.6 libstdc++.so.6 \
    libcanberra.so.0; do
    if [ "$library" = libcanberra.so.0 ]; then
        grep -qaF "$library" "$work/root/usr/games/quarvel" || fail "the program does not open $library"
    else
        grep -qxF "$library" <<<"$linked" || fail "the program is not linked with $library"
    fi
    holder=$({ dpkg -S "*/$library" 2>/dev/null || true; } | awk -F': ' -v arch="$arch" -v file="/$library" '
        { split($1, owner, ":") }
        owner[2] == arch && substr($2, length($2) - length(file) + 1) == file { print owner[1]; exit }')
    if [ -z "$holder" ]; then
        fail "no installed package holds $library"
    elif ! grep -qxF "$holder" <<<"$names"; then
        fail "Depends lacks $holder, which holds $library: $depends"
    fi
done

# The installed metadata, desktop file and icons checked together, as
# software centres read them.
"$(dirname "$0")/validate_metainfo.sh" validate-tree "$work/root" || fail "appstreamcli validate-tree"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "desktop file"
file -b "$work/root/usr/games/quarvel" | grep -q ', stripped' || fail "the executable is not stripped"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "package checks passed"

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
for library in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libcanberra0 libc6 libstdc++6; do
    grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done

# The installed metadata, desktop file and icons checked together, as
# software centres read them.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate-tree --no-net --strict "$work/root" || fail "appstreamcli validate-tree"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "desktop file"
file -b "$work/root/usr/games/quarvel" | grep -q ', stripped' || fail "the executable is not stripped"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "package checks passed"

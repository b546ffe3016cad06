#!/usr/bin/env bash
# Installs the Debian package as a player does, on a pristine Debian root of
# the release it was built on, and starts the game from its desktop file:
#  - `apt-get install ./quarvel_*.deb` on a minimal root of RELEASE
#    (scripts/debian-root.sh) brings everything the game needs;
#  - the program and Qt's X11 platform then find every library they load;
#  - the desktop file's Exec line, run on an X server (installed only after
#    the check above), shows the splash window, and the program writes
#    nothing on its terminal.
# Run as root; the root is made again at each run.
#
#   packaging/check-install.sh RELEASE DEB [FOLDER]    (build/install-check/RELEASE by default)
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
release=$1
[ -f "${2:-}" ] || { echo "check-install: no package '${2:-}'" >&2; exit 1; }
deb=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
root=${3:-$project/build/install-check/$release}

"$project/scripts/debian-root.sh" make "$release" "$root"
mkdir -p "$root/root/project"
cp "$deb" "$root/root/project/"
cat >"$root/root/project/check.sh" <<'EOF'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8
apt-get update -qq
echo "== apt-get install ./$(ls quarvel_*.deb)"
apt-get install -y -qq ./quarvel_*.deb >apt.log 2>&1 || { tail -n 30 apt.log; exit 1; }
grep -c '^Setting up' apt.log | sed 's/$/ packages set up/'
failures=0
# Qt's X11 platform, whichever package of this release holds it.
plugin=$(dpkg -S '*/platforms/libqxcb.so' 2>/dev/null | sed 's/.*: //' | head -n 1)
[ -f "$plugin" ] || { echo "FAIL: no package installed Qt's X11 platform"; exit 1; }
for file in /usr/games/quarvel "$plugin"; do
    missing=$(ldd "$file" | grep 'not found' || true)
    [ -z "$missing" ] || { echo "FAIL: $file lacks: $missing"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || exit 1
echo "every library of the program and of Qt's X11 platform is there"

apt-get install -y -qq --no-install-recommends xvfb x11-utils >>apt.log 2>&1 || { tail -n 30 apt.log; exit 1; }
run=$(mktemp -d)
chmod 700 "$run"
exec 3>"$run/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 >"$run/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.1; done
display=:$(cat "$run/display")
command=$(sed -n 's/^Exec=//p' /usr/share/applications/org.example.Quarvel.desktop)
echo "== $command, from the desktop file, on $display"
# As a desktop session starts its programs: a user's PATH, which has
# /usr/games, and a runtime folder of the user's own.
env -i HOME="$run" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games DISPLAY="$display" \
    XDG_RUNTIME_DIR="$run" LANG=C.UTF-8 sh -c "exec $command" >"$run/out.log" 2>&1 &
game=$!
shown=
for _ in $(seq 200); do
    for window in $(xwininfo -display "$display" -root -tree 2>/dev/null |
        awk '/"Bienvenue à Quarvel": \("quarvel" "Quarvel"\)/ { print $1 }'); do
        xwininfo -display "$display" -id "$window" | grep -qF 'Map State: IsViewable' && shown=yes
    done
    [ -n "$shown" ] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill "$game" "$server" 2>/dev/null || true
wait "$game" 2>/dev/null || true
[ -n "$shown" ] || { echo "FAIL: no splash window; the program said:"; cat "$run/out.log"; exit 1; }
echo "the splash window 'Bienvenue à Quarvel' is shown"
[ ! -s "$run/out.log" ] || { echo "FAIL: the program wrote:"; cat "$run/out.log"; exit 1; }
echo "install checks passed"
EOF
"$project/scripts/debian-root.sh" run "$root" "bash check.sh"

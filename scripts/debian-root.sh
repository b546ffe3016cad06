#!/usr/bin/env bash
# A Debian root of another release, to prove the project there from a
# machine that runs one release (continuous integration runs the tests on
# Debian 13 from a Debian 12 machine this way). Run as root.
#
#   scripts/debian-root.sh make RELEASE FOLDER
#       A minimal root of RELEASE (bookworm, trixie...) made by debootstrap
#       from the archive this machine's apt sources name, with git and
#       ca-certificates, and apt sources of its own: this machine's, with
#       its release's name changed to RELEASE.
#   scripts/debian-root.sh run FOLDER COMMAND
#       Runs COMMAND with bash as root inside, in /root/project, with this
#       machine's /proc, /dev and /sys, in a mount namespace of its own (so
#       those mounts end with it; inside a chroot, unmounted once COMMAND
#       has ended), and an environment of HOME, PATH and CI.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Every apt source of this machine: the one-line form and the deb822 form.
sources() {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true
}

# The archive of this machine's own release: the first source that has its
# release's suite itself (not its -updates or -security).
mirror() {
    local codename=$1
    sources | awk -v suite="$codename" '
        function stanza() { if (uri != "" && listed) { print uri; found = 1; exit } uri = ""; listed = 0 }
        /^deb / { n = 2; if ($n ~ /^\[/) while ($n !~ /\]$/) n++; if ($(n + 2) == suite) { print $(n + 1); found = 1; exit } }
        /^URIs:/ { uri = $2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) listed = 1 }
        /^[[:space:]]*$/ { stanza() }
        END { if (!found) stanza() }'
}

make_root() {
    local release=$1 root=$2 codename archive
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    archive=$(mirror "$codename")
    [ -n "$archive" ] || { echo "debian-root: no archive of $codename in this machine's apt sources" >&2; exit 1; }
    if ! command -v debootstrap >/dev/null; then
        . "$here/need-packages.sh"
        need_packages debootstrap
    fi
    # A root is removed only with nothing of this machine mounted in it.
    if awk -v root="$(realpath -m "$root")/" 'index($2 "/", root) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
        echo "debian-root: something is mounted inside $root; it is left as it is" >&2
        exit 1
    fi
    rm -rf "$root"
    mkdir -p "$root"
    echo "debian-root: $release from $archive into $root"
    debootstrap --variant=minbase --include=ca-certificates,git "$release" "$root" "$archive" >"$root.debootstrap.log" 2>&1 || {
        tail -n 20 "$root.debootstrap.log" >&2
        echo "debian-root: debootstrap failed (see $root.debootstrap.log)" >&2
        exit 1
    }
    rm -f "$root/etc/apt/sources.list"
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -E "s/(^|[[:space:]])$codename([-[:space:]]|$)/\1$release\2/g" "$file" >"$root$file"
    done
}

run_in() {
    local root=$1 command=$2
    [ -d "$root/root" ] || { echo "debian-root: $root is not a root" >&2; exit 1; }
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    local inside=(chroot "$root" /usr/bin/env -i HOME=/root
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin ${CI:+CI="$CI"}
        bash -c "cd /root/project && $command")
    if unshare --mount --propagation private true 2>/dev/null; then
        unshare --mount --propagation private /bin/sh -c '
            root=$1; shift
            for m in proc sys dev dev/pts; do mount --bind "/$m" "$root/$m"; done
            exec "$@"' sh "$root" "${inside[@]}"
        return
    fi
    # Inside a chroot, whose root a mount namespace cannot make private: the
    # mounts are made here and undone once the command has ended.
    local m status=0 mounted=()
    for m in proc sys dev dev/pts; do
        mount --bind "/$m" "$root/$m" && mounted=("$m" "${mounted[@]}")
    done
    "${inside[@]}" || status=$?
    for m in "${mounted[@]}"; do
        umount "$root/$m" 2>/dev/null || umount -l "$root/$m"
    done
    return "$status"
}

case ${1:-} in
make) make_root "$2" "$3" ;;
run) run_in "$2" "$3" ;;
*)
    echo "usage: $0 make RELEASE FOLDER | run FOLDER COMMAND" >&2
    exit 2
    ;;
esac

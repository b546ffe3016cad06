#!/usr/bin/env bash
# A Debian root of another release, to prove the project there from a
# machine that runs one release (continuous integration runs the tests on
# Debian 13 from a Debian 12 machine this way). Run as root.
#
#   scripts/debian-root.sh make RELEASE FOLDER
#       A minimal root of RELEASE (bookworm, trixie...) made by debootstrap
#       from the archive this machine's apt sources name, with
#       ca-certificates, and apt sources of its own (see "sources").
#   scripts/debian-root.sh sources RELEASE FOLDER
#       Only writes those apt sources into FOLDER/etc/apt: this machine's
#       sources of Debian itself (its archive, and the security archive),
#       with its release's suites renamed to RELEASE's. Other repositories
#       are left out: their keys are not in the root.
#   scripts/debian-root.sh run FOLDER COMMAND
#       Runs COMMAND with bash as root inside, in /root/project, with this
#       machine's /proc, /dev and /sys, in a mount namespace of its own (so
#       those mounts end with it; inside a chroot, unmounted once COMMAND
#       has ended or the script is stopped), and an environment of HOME
#       and PATH.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
apt_etc=${DEBIAN_ROOT_APT_ETC:-/etc/apt}

# Every apt source file of this machine: the one-line form and the deb822
# form.
source_files() {
    local file
    for file in "$apt_etc"/sources.list "$apt_etc"/sources.list.d/*.list "$apt_etc"/sources.list.d/*.sources; do
        [ -f "$file" ] && printf '%s\n' "$file"
    done
    return 0
}

# What both readers of the sources share. A deb822 stanza ends at a blank
# line or at the end of its file; in a one-line source the address follows
# the options in brackets, if any, and the suite follows the address (after
# one_line(), $k and $(k + 1)). A source is Debian's own when Debian's
# archive keys sign it: it names none of its own (apt then trusts the keys
# it trusts for all, which a Debian root has too) or one of those keys.
# Other repositories are signed by keys of their own, which a root has not.
read_sources='
    function debian_key(file) { return file == "" || file ~ /^\/usr\/share\/keyrings\/debian-archive-/ }
    function one_line() {
        key = ""
        k = 2
        if ($k ~ /^\[/) {
            for (; k <= NF; k++) {
                if ($k ~ /^\[?signed-by=/) { key = $k; sub(/^\[?signed-by=/, "", key); sub(/\]$/, "", key) }
                if ($k ~ /\]$/) break
            }
            k++
        }
        return debian_key(key)
    }
    FNR == 1 { stanza() }
    /^[[:space:]]*$/ { stanza(); next }
    /^Signed-By:/ { key = $2 }
    END { stanza() }'

# The archive of this machine's own release: the first of Debian's own
# sources that has its release's suite itself (not its -updates or
# -security).
mirror() {
    local codename=$1 files
    mapfile -t files < <(source_files)
    [ ${#files[@]} -gt 0 ] || return 0
    awk -v suite="$codename" "$read_sources"'
        function stanza() {
            if (uri != "" && listed && debian_key(key) && !found) { print uri; found = 1 }
            uri = ""; listed = 0; key = ""
        }
        /^deb / { if (one_line() && $(k + 1) == suite && !found) { print $k; found = 1 } }
        /^URIs:/ { uri = $2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) listed = 1 }' "${files[@]}"
}

# Writes into ROOT those of Debian's own sources of this machine that name
# ARCHIVE or CODENAME's security suite, each in a file of the same name,
# with CODENAME's suites (CODENAME, CODENAME-updates...) renamed to
# RELEASE's.
root_sources() {
    local codename=$1 release=$2 archive=$3 root=$4 file files
    mapfile -t files < <(source_files)
    mkdir -p "$root/etc/apt/sources.list.d"
    rm -f "$root/etc/apt/sources.list"
    for file in "${files[@]}"; do
        awk -v codename="$codename" -v release="$release" -v archive="$archive" "$read_sources"'
            function renamed(s) {
                if (s == codename) return release
                if (index(s, codename "-") == 1) return release substr(s, length(codename) + 1)
                return s
            }
            function stanza() {
                if (n && keep && debian_key(key)) {
                    if (printed) print ""
                    for (i = 1; i <= n; i++) print lines[i]
                    printed = 1
                }
                n = 0; keep = 0; key = ""
            }
            /^deb(-src)? / {
                if (one_line() && ($k == archive || $(k + 1) == codename "-security")) {
                    $(k + 1) = renamed($(k + 1))
                    print
                    printed = 1
                }
                next
            }
            /^URIs:/ { for (i = 2; i <= NF; i++) if ($i == archive) keep = 1 }
            /^Suites:/ {
                line = "Suites:"
                for (i = 2; i <= NF; i++) { if ($i == codename "-security") keep = 1; line = line " " renamed($i) }
                $0 = line
            }
            { lines[++n] = $0 }' "$file" >"$root/etc/apt/${file#"$apt_etc"/}"
        [ -s "$root/etc/apt/${file#"$apt_etc"/}" ] || rm -f "$root/etc/apt/${file#"$apt_etc"/}"
    done
}

# Whether anything is mounted at FOLDER or below it (/proc/mounts writes a
# space, a tab, a newline and a backslash in a path as octal escapes).
mounted_inside() {
    awk -v root="$(realpath -m "$1")/" '
        function unescaped(s,   out, i, c) {
            out = ""
            for (i = 1; i <= length(s); i++) {
                c = substr(s, i, 4)
                if (c == "\\040") { out = out " "; i += 3 }
                else if (c == "\\011") { out = out "\t"; i += 3 }
                else if (c == "\\012") { out = out "\n"; i += 3 }
                else if (c == "\\134") { out = out "\\"; i += 3 }
                else out = out substr(s, i, 1)
            }
            return out
        }
        index(unescaped($2) "/", root) == 1 { found = 1 }
        END { exit !found }' /proc/mounts
}

# This machine's release and its archive, on one line.
this_release() {
    local codename archive
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    archive=$(mirror "$codename")
    [ -n "$archive" ] || { echo "debian-root: no archive of $codename in this machine's apt sources" >&2; exit 1; }
    printf '%s %s\n' "$codename" "$archive"
}

make_root() {
    local release=$1 root=$2 codename archive
    read -r codename archive < <(this_release)
    if ! command -v debootstrap >/dev/null; then
        . "$here/need-packages.sh"
        need_packages debootstrap
    fi
    # A root is removed only with nothing of this machine mounted in it.
    if mounted_inside "$root"; then
        echo "debian-root: something is mounted inside $root; it is left as it is" >&2
        exit 1
    fi
    rm -rf "$root"
    mkdir -p "$root"
    echo "debian-root: $release from $archive into $root"
    debootstrap --variant=minbase --include=ca-certificates "$release" "$root" "$archive" >"$root.debootstrap.log" 2>&1 || {
        tail -n 20 "$root.debootstrap.log" >&2
        echo "debian-root: debootstrap failed (see $root.debootstrap.log)" >&2
        exit 1
    }
    root_sources "$codename" "$release" "$archive" "$root"
}

make_sources() {
    local release=$1 root=$2 codename archive
    read -r codename archive < <(this_release)
    echo "debian-root: the apt sources of $release from $archive into $root/etc/apt"
    root_sources "$codename" "$release" "$archive" "$root"
}

run_in() {
    local root=$1 command=$2
    [ -d "$root/root" ] || { echo "debian-root: $root is not a root" >&2; exit 1; }
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    local inside=(chroot "$root" /usr/bin/env -i HOME=/root
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        bash -c "cd /root/project && $command")
    # This machine's folders that the root gets.
    local binds="proc sys dev dev/pts"
    if unshare --mount --propagation private true 2>/dev/null; then
        unshare --mount --propagation private /bin/sh -c '
            root=$1 binds=$2; shift 2
            for m in $binds; do mount --bind "/$m" "$root/$m"; done
            exec "$@"' sh "$root" "$binds" "${inside[@]}"
        return
    fi
    # Inside a chroot, whose root a mount namespace cannot make private: the
    # mounts are made here and undone when the script ends, also when it is
    # stopped by a signal.
    run_root=$root
    mounted=()
    trap unmount EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    local m
    for m in $binds; do
        mount --bind "/$m" "$root/$m"
        mounted=("$m" "${mounted[@]}")
    done
    "${inside[@]}"
}

# Undoes the mounts of run_in, the last first; one that cannot be undone is
# named, and the others are still undone.
unmount() {
    local m
    for m in "${mounted[@]}"; do
        umount "$run_root/$m" 2>/dev/null || umount -l "$run_root/$m" ||
            echo "debian-root: $run_root/$m is still mounted" >&2
    done
    mounted=()
}

case ${1:-} in
make) make_root "$2" "$3" ;;
sources) make_sources "$2" "$3" ;;
run) run_in "$2" "$3" ;;
*)
    echo "usage: $0 make RELEASE FOLDER | sources RELEASE FOLDER | run FOLDER COMMAND" >&2
    exit 2
    ;;
esac

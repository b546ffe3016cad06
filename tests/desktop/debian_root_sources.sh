#!/usr/bin/env bash
# The apt sources that scripts/debian-root.sh gives a root of another
# release, read from the apt sources of machines set up in the usual ways:
# the archive it takes, and what the root gets of each file (only Debian's
# own sources, their suites renamed). In the files below "@" stands for
# this machine's release; the root's release is "next".
#
#   debian_root_sources.sh PROJECT_DIR
set -euo pipefail
script=$1/scripts/debian-root.sh
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# machine NAME: the files that follow belong to a new machine.
machine() {
    name=$1
    dir=$work/$name
    mkdir -p "$dir/etc/apt/sources.list.d"
}
# file PATH: one of its apt source files (under /etc/apt), from stdin.
file() { sed "s/@/$codename/g" >"$dir/etc/apt/$1"; }
# expect: what the script prints, then each file the root gets, its lines
# after its name; from stdin.
expect() {
    local expected seen
    expected=$(sed "s/@/$codename/g")
    seen=$(
        DEBIAN_ROOT_APT_ETC=$dir/etc/apt "$script" sources next "$dir/root" 2>&1 || echo "(exit $?)"
        [ ! -d "$dir/root" ] || (cd "$dir/root/etc/apt" && find . -type f | sort | while read -r f; do
            echo "${f#./}:"
            cat "$f"
        done)
    )
    seen=${seen//$dir/MACHINE}
    if [ "$seen" = "$expected" ]; then
        echo "ok: $name"
    else
        echo "FAIL: $name"
        diff <(echo "$expected") <(echo "$seen") || true
        failures=$((failures + 1))
    fi
}

# A cloud image's deb822 sources, the updates beside the release.
machine deb822
file sources.list.d/debian.sources <<'EOF'
Types: deb
URIs: http://deb.debian.org/debian
Suites: @ @-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: @-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
expect <<'EOF'
debian-root: the apt sources of next from http://deb.debian.org/debian into MACHINE/root/etc/apt
sources.list.d/debian.sources:
Types: deb
URIs: http://deb.debian.org/debian
Suites: next next-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: next-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF

# The installer's one-line sources.list, without options, its comments and
# a disabled source left out.
machine one-line
file sources.list <<'EOF'
# deb cdrom:[Debian GNU/Linux]/ @ main

deb http://deb.debian.org/debian/ @ main non-free-firmware
deb-src http://deb.debian.org/debian/ @ main non-free-firmware

deb http://security.debian.org/debian-security @-security main non-free-firmware
deb http://deb.debian.org/debian/ @-updates main non-free-firmware
EOF
expect <<'EOF'
debian-root: the apt sources of next from http://deb.debian.org/debian/ into MACHINE/root/etc/apt
sources.list:
deb http://deb.debian.org/debian/ next main non-free-firmware
deb-src http://deb.debian.org/debian/ next main non-free-firmware
deb http://security.debian.org/debian-security next-security main non-free-firmware
deb http://deb.debian.org/debian/ next-updates main non-free-firmware
EOF

# Other repositories, whose keys the root has not: one whose stanza follows
# Debian's in the next file, and one that names this release's suite.
machine others
file sources.list.d/debian.sources <<'EOF'
Types: deb
URIs: http://mirror.example/debian
Suites: @
Components: main
EOF
file sources.list.d/nodesource.sources <<'EOF'
Types: deb
URIs: https://packages.example/node_20.x
Suites: nodistro
Components: main
Signed-By: /etc/apt/keyrings/nodesource.gpg
EOF
file sources.list.d/docker.list <<'EOF'
deb [arch=amd64 signed-by=/etc/apt/keyrings/docker.asc] https://download.example/linux/debian @ stable
EOF
file sources.list.d/local.list <<'EOF'
deb [ signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] http://mirror.example/debian @-backports main
EOF
expect <<'EOF'
debian-root: the apt sources of next from http://mirror.example/debian into MACHINE/root/etc/apt
sources.list.d/debian.sources:
Types: deb
URIs: http://mirror.example/debian
Suites: next
Components: main
sources.list.d/local.list:
deb [ signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] http://mirror.example/debian next-backports main
EOF

# No source of this release's own suite: no root.
machine none
file sources.list.d/debian.sources <<'EOF'
Types: deb
URIs: http://deb.debian.org/debian
Suites: @-updates
Components: main
EOF
expect <<'EOF'
debian-root: no archive of @ in this machine's apt sources
(exit 1)
EOF

[ "$failures" -eq 0 ] || { echo "$failures of the cases failed"; exit 1; }

#!/usr/bin/env bash
# Builds the Debian package twice from one commit, with the release preset,
# in two folders of different names and lengths, the second build a day and
# a half later by its clock, and checks that:
#  - the two .deb files are the same bytes: every time stamp in them is
#    SOURCE_DATE_EPOCH (by default the commit's date) and no folder of
#    either build is in the executable;
#  - lintian -EvIL +pedantic finds no error and no warning;
#  - hardening-check says yes to every line, or "unknown" to stack-clash
#    protection where the compiler, given the flag, emitted no probe, or
#    "no" to AArch64's branch protection on x86, where control-flow
#    integrity says yes;
#  - the executable has no .comment section.
# The commit is HEAD, or with changes in the working tree, a commit of the
# working tree as it is (new files included) made aside: the working tree,
# the index and the branches are left as they are.
#
#   packaging/check-package.sh [FOLDER]    (build/package-check by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$root/build/package-check}
jobs=${JOBS:-$(nproc)}
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

commit=$(git -C "$root" rev-parse HEAD)
export GIT_INDEX_FILE=$work/index
git -C "$root" read-tree HEAD
git -C "$root" add -A
tree=$(git -C "$root" write-tree)
unset GIT_INDEX_FILE
if [ "$tree" != "$(git -C "$root" rev-parse 'HEAD^{tree}')" ]; then
    commit=$(GIT_AUTHOR_NAME=check GIT_AUTHOR_EMAIL=check@localhost GIT_COMMITTER_NAME=check \
        GIT_COMMITTER_EMAIL=check@localhost git -C "$root" commit-tree "$tree" -p HEAD -m "Working tree")
    echo "The working tree has changes: building them as commit $commit"
fi

# build SOURCE_FOLDER [COMMAND PREFIX...]: clones the commit there and makes
# the package in SOURCE_FOLDER/package.
build() {
    local source=$1
    shift
    git clone -q --shared --no-checkout "$root" "$source"
    git -C "$source" checkout -q --detach "$commit"
    # A list of its own: a failed step ends it (set -e does not act in the
    # left side of ||).
    (
        cd "$source" &&
            "$@" cmake --preset release >"$source.log" 2>&1 &&
            "$@" cmake --build --preset release -j "$jobs" >>"$source.log" 2>&1 &&
            "$@" cpack -G DEB --config build/release/CPackConfig.cmake -B "$source/package" >>"$source.log" 2>&1
    ) || { tail -n 40 "$source.log" >&2; echo "the package build in $source failed" >&2; exit 1; }
    ls "$source"/package/quarvel_*.deb
}
start=$SECONDS
one=$(build "$work/one")
two=$(build "$work/second-build-of-quarvel" faketime -f +36h)
echo "two package builds in $((SECONDS - start)) s"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

echo "== the same bytes: $(basename "$one")"
if cmp "$one" "$two"; then
    echo "identical, $(stat -c %s "$one") bytes, sha256 $(sha256sum <"$one" | cut -c1-64)"
else
    fail "the two builds differ"
    for deb in "$one" "$two"; do
        mkdir "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
    done
    diff -r "$one.x" "$two.x" | head -n 20 || true
fi
expected=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct "$commit")}
stamps=$(dpkg-deb --fsys-tarfile "$one" | TZ=UTC tar -t --full-time -v -f - | awk '{print $4 " " $5}' | sort -u)
[ "$stamps" = "$(date -u -d "@$expected" '+%Y-%m-%d %H:%M:%S')" ] ||
    fail "file times in the package: $stamps, not the commit's date $(date -u -d "@$expected")"

mkdir "$work/root"
dpkg-deb -x "$one" "$work/root"
exe=$work/root/usr/games/quarvel
for folder in "$work/one" "$work/second-build-of-quarvel"; do
    ! grep -qaF "$folder" "$exe" || fail "the executable holds the build folder $folder"
done
! readelf -S -W "$exe" | grep -qF ' .comment ' || fail "the executable has a .comment section"

echo "== lintian -EvIL +pedantic"
status=0
tags=$(lintian -EvIL +pedantic --fail-on error,warning "$one" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$tags" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"

echo "== hardening-check"
report=$(hardening-check "$exe" || true)
echo "$report"
while IFS= read -r line; do
    case $line in
    *": yes"*) ;;
    " Stack clash protection: unknown"*)
        # Probes come only in stack frames of a page or more and in stack
        # allocations whose size is known at run time: with none, there is
        # nothing to see, but the flag must be there all the same.
        probes=$(objdump -d --no-show-raw-insn "$exe" | grep -cE 'orq? +\$0x0,(-?0x[0-9a-f]+)?\(%rsp\)' || true)
        [ "$probes" -eq 0 ] || fail "stack-clash probes found ($probes) that hardening-check does not recognise"
        commands=$work/one/build/release/compile_commands.json
        [ "$(grep -c '"command"' "$commands")" -eq "$(grep -c -- '-fstack-clash-protection' "$commands")" ] ||
            fail "not every file is compiled with -fstack-clash-protection"
        ;;
    " Branch Protection: no, not found!")
        # Debian 13's hardening-check looks for AArch64's marks (branch
        # targets and pointer authentication, -mbranch-protection) on every
        # architecture. On x86 their counterpart is the control-flow line:
        # indirect-branch tracking and shadow stacks (-fcf-protection).
        [ "$(dpkg --print-architecture)" != arm64 ] && grep -qxF " Control flow integrity: yes" <<<"$report" ||
            fail "hardening-check:$line"
        ;;
    *:) ;;
    *) fail "hardening-check:$line" ;;
    esac
done <<<"$report"

[ "$failures" -eq 0 ] || { echo "$failures package check(s) failed"; exit 1; }
echo "package checks passed"

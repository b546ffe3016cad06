#!/usr/bin/env bash
# Validates the AppStream metadata strictly, as software centres read it:
#
#   validate_metainfo.sh validate FILE
#   validate_metainfo.sh validate-tree ROOT
#
# The metadata names its developer in a <developer> block, the form
# AppStream 1.0 (Debian 13) asks for instead of <developer_name>. AppStream
# 0.16 (Debian 12) does not know that element yet and reports it as an
# unknown tag: there, and only for that element, the finding is let pass.
# Every other finding fails, on either version.
set -uo pipefail
command=$1 target=$2
out=$(appstreamcli "$command" --no-net --strict "$target" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 0 ] && exit 0
version=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
case $version in
0.16.*) ;;
*) exit 1 ;;
esac
others=$(grep -E ': unknown-tag ' <<<"$out" | grep -vE ': unknown-tag developer$' || true)
if [ -n "$others" ]; then
    echo "unknown tags other than AppStream 1.0's <developer>: $others"
    exit 1
fi
echo "== again with AppStream 1.0's <developer> let pass, as AppStream $version does not know it"
appstreamcli "$command" --no-net --strict --override=unknown-tag=pedantic "$target"

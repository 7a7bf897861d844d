#!/usr/bin/env bash
# Runs a test binary on a faked wall clock (libfaketime) in Berlin's time zone,
# starting at a UTC moment: faketime.sh 'YYYY-MM-DD hh:mm:ss' BINARY ARGS...
# The monotonic clock stays real, and the test may move the wall clock by
# writing a new offset (seconds) into $RZ_FAKETIME_FILE, as a machine that slept
# or a clock set behind the kernel's back does. Exit 77 (skipped) without
# libfaketime, but fail under CI.
set -u
start=$1
shift
lib=""
for f in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    [ -e "$f" ] && lib=$f && break
done
if [ -z "$lib" ]; then
    echo "faketime.sh: libfaketime is not installed" >&2
    if [ -n "${CI:-}" ]; then exit 1; fi
    exit 77
fi
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
offset=$(($(date -u -d "$start" +%s) - $(date -u +%s)))
printf '%+d\n' "$offset" >"$dir/offset"
RZ_FAKETIME_FILE="$dir/offset" FAKETIME_TIMESTAMP_FILE="$dir/offset" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=Europe/Berlin LD_PRELOAD="$lib" "$@"

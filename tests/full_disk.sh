#!/usr/bin/env bash
# Runs a test binary on a 200 KB tmpfs of its own: full_disk.sh BINARY ARGS...
# The mount lives in a private mount namespace, so it goes when the run ends.
# Exit 77 (skipped) when no namespace can be had, but fail under CI.
set -u

cannot() {
    echo "full_disk.sh: $1" >&2
    if [ -n "${CI:-}" ]; then exit 1; fi
    exit 77
}

if [ -z "${RZ_FULL_DISK_INSIDE:-}" ]; then
    export RZ_FULL_DISK_INSIDE=1
    if [ "$(id -u)" = 0 ] && unshare -m --propagation private true 2>/dev/null; then
        exec unshare -m --propagation private "$0" "$@"
    fi
    if unshare -rm --propagation private true 2>/dev/null; then
        exec unshare -rm --propagation private "$0" "$@"
    fi
    cannot "no mount namespace (neither root nor unshare -rm)"
fi

dir=$(mktemp -d) || cannot "no temporary folder"
if ! mount -t tmpfs -o size=200k tmpfs "$dir"; then
    rmdir "$dir"
    cannot "cannot mount a tmpfs"
fi
RZ_FULL_DISK_DIR="$dir" "$@"
rc=$?
umount "$dir"
rmdir "$dir"
exit $rc

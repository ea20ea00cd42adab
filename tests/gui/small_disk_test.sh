#!/usr/bin/env bash
# Runs the small-disk tests of gui_tests on a small file system mounted here for them, with
# a file in it that the system will not let anyone change.
#   small_disk_test.sh GUI_TESTS.EXE
# Exits 77 (skipped), saying why, where a file system cannot be mounted (not root).
set -euo pipefail

gui_tests=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
disk=$(mktemp -d)
# Room for a copy of the program too, whose INI file one case fills the disk around.
if ! mount -t tmpfs -o size=4m tmpfs "$disk" 2>/dev/null; then
    rmdir "$disk"
    echo "skipped: cannot mount a small tmpfs here (needs root)" >&2
    exit 77
fi
cleanup() {
    chattr -i "$disk/immutable/immutable.txt" 2>/dev/null || true
    umount "$disk"
    rmdir "$disk"
}
trap cleanup EXIT

# Wine sees the host's folders on drive Z:.
to_windows() { printf 'Z:%s' "${1//\//\\}"; }
export QUORVEL_SMALL_DISK
QUORVEL_SMALL_DISK=$(to_windows "$disk")
mkdir "$disk/immutable"
printf 'kept as it is\r\n' >"$disk/immutable/immutable.txt"
if chattr +i "$disk/immutable/immutable.txt" 2>/dev/null; then
    export QUORVEL_IMMUTABLE_FILE
    QUORVEL_IMMUTABLE_FILE=$(to_windows "$disk/immutable/immutable.txt")
else
    echo "note: chattr +i is not available; the immutable file's case skips" >&2
fi
"$root/scripts/wine-run" "$gui_tests" --gtest_filter='SmallDisk*'

#!/usr/bin/env bash
# Runs a command with a small FAT-family file system of its own mounted for it, for the tests
# whose files must live where there are no hard links and write times are coarse: vfat on a loop
# device where the kernel has it, otherwise exFAT through exfat-fuse on a loop device (FUSE's FAT
# driver cannot make a name such as Note内容.txt). NOTE_SCRATCH_ROOT names a folder on it as Wine
# does (Z:\...), where the tests make their scratch folders. It is unmounted and its loop device
# let go when the command ends, passes, fails or is interrupted.
# Where such a file system cannot be mounted here (not root, no loop devices, no FUSE for exFAT,
# the tools missing) it exits 77, ctest's skip, saying why; once it could be mounted, a failure to
# make or mount it fails.
# The image and the mount point are in the session's folder (NOTE_SESSION, as wine-session.sh).
# Usage: fat-session.sh COMMAND...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
session=$build
[ -n "${NOTE_SESSION:-}" ] && session="$build/sessions/$NOTE_SESSION"
session=${NOTE_SESSION_DIR:-$session}

skip() {
  echo "fat-session.sh: no FAT-family file system can be mounted here: $*; the tests on it are skipped"
  exit 77
}
has() { command -v "$1" >/dev/null 2>&1; }

# Mounting needs root's CAP_SYS_ADMIN (bit 21 of the effective set), not root's id alone.
[ "$(id -u)" = 0 ] || skip "not run as root"
capabilities=$(sed -n 's/^CapEff:[[:space:]]*//p' /proc/self/status)
(( (16#${capabilities:-0} >> 21) & 1 )) || skip "root without CAP_SYS_ADMIN (a container?)"
[ -e /dev/loop-control ] && has losetup || skip "no loop devices (/dev/loop-control, losetup)"
if grep -qw vfat /proc/filesystems || { has modprobe && modprobe -q vfat 2>/dev/null && grep -qw vfat /proc/filesystems; }; then
  kind=vfat
  has mkfs.vfat || skip "the kernel has vfat but mkfs.vfat is missing (dosfstools)"
else
  kind=exfat
  [ -e /dev/fuse ] || skip "the kernel has no vfat, and there is no /dev/fuse for exFAT through exfat-fuse"
  has mkfs.exfat || skip "the kernel has no vfat, and mkfs.exfat is missing (exfatprogs)"
  has mount.exfat-fuse || skip "the kernel has no vfat, and mount.exfat-fuse is missing (exfat-fuse)"
fi

image="$session/fat.img"
mnt="$session/fat"
mkdir -p "$session" "$mnt"
device=""
mounted=0
cleanup() {
  if [ "$mounted" = 1 ]; then
    # Wine's processes may still hold files there for a moment after the command ends.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      umount "$mnt" 2>/dev/null && { mounted=0; break; }
      sleep 0.2
    done
    [ "$mounted" = 0 ] || umount -l "$mnt" 2>/dev/null || true
  fi
  # A device still open (a FUSE daemon on its way out) is let go as soon as it is closed.
  [ -z "$device" ] || losetup -d "$device" 2>/dev/null || true
  rm -f "$image"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# What an interrupted session left: its mount, then its device.
if mountpoint -q "$mnt"; then umount "$mnt" 2>/dev/null || umount -l "$mnt"; fi
for old in $(losetup -j "$image" -O NAME -n 2>/dev/null); do losetup -d "$old" 2>/dev/null || true; done

rm -f "$image"
truncate -s 32M "$image"
device=$(losetup -f --show "$image")
case $kind in
  vfat)
    mkfs.vfat -n NOTEFAT "$device" >/dev/null
    mount -t vfat -o utf8,shortname=mixed "$device" "$mnt"
    ;;
  exfat)
    mkfs.exfat -L NOTEFAT "$device" >/dev/null
    mount.exfat-fuse "$device" "$mnt" 2>"$session/exfat-fuse.log" || { cat "$session/exfat-fuse.log" >&2; exit 1; }
    ;;
esac
mounted=1
fstype=$(findmnt -n -o FSTYPE "$mnt")
case $fstype in
  vfat | fuseblk) ;;
  *) echo "fat-session.sh: $mnt is $fstype after mounting $kind" >&2; exit 1 ;;
esac
mkdir "$mnt/scratch"
# Without hard links: the tests here are there to see a save without them.
touch "$mnt/scratch/probe"
if ln "$mnt/scratch/probe" "$mnt/scratch/probe-link" 2>/dev/null; then
  echo "fat-session.sh: $kind on $mnt makes hard links" >&2
  exit 1
fi
rm -f "$mnt/scratch/probe"
# A time no folder made there can have: the command's folders change it.
touch -d '2000-01-01 00:00:00 UTC' "$mnt/scratch"
untouched=$(stat -c %Y "$mnt/scratch")
echo "fat-session.sh: $kind on $device at $mnt"

export NOTE_SCRATCH_ROOT="Z:${mnt//\//\\}\\scratch"
"$@"
# Tests that passed without making anything there saw no FAT.
if [ "$(stat -c %Y "$mnt/scratch")" = "$untouched" ]; then
  echo "fat-session.sh: nothing was made in $mnt/scratch: NOTE_SCRATCH_ROOT went unused" >&2
  exit 1
fi

#!/usr/bin/env bash
# Inside a Wine session: notepad's word wrap on, the slow disk mounted when its row is to run, then
# the benchmark driver; its output goes to a file (Wine's background processes would hold a pipe
# open) and is followed while it grows.
set -euo pipefail
build=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=${NOTE_BENCH_OUT:-$build/bench/results.txt}
wine reg add 'HKCU\Software\Microsoft\Notepad' /v fWrap /t REG_DWORD /d 1 /f >>"$build/logs/bench-wine.log" 2>&1

# The rows to run: all, or those named by --only.
only=""
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do [ "${args[i]}" = --only ] && only=${args[i + 1]}; done
wants() { [ -z "$only" ] || [[ ",$only," == *",$1,"* ]]; }

# The slow disk of typing-slow-disk: a FUSE file system whose flush takes 1 s, unmounted on every way out.
slow_dir="$build/bench/slow-disk"
slow_pid=""
unmount_slow_disk() {
  [ -n "$slow_pid" ] || return 0
  umount "$slow_dir/mnt" 2>/dev/null || umount -l "$slow_dir/mnt" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$slow_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$slow_pid" 2>/dev/null || true
  wait "$slow_pid" 2>/dev/null || true
  slow_pid=""
  rm -rf "$slow_dir/backing"
}
trap unmount_slow_disk EXIT
trap 'exit 130' INT TERM

# Mounts the slow disk, or sets slow_why to why it cannot.
slow_why=""
mount_slow_disk() {
  [ -e /dev/fuse ] || { slow_why="no /dev/fuse: this kernel offers no FUSE"; return; }
  [ "$(id -u)" = 0 ] || command -v fusermount >/dev/null 2>&1 || command -v fusermount3 >/dev/null 2>&1 ||
    { slow_why="not root, and no fusermount to mount FUSE with (scripts/install-deps.sh installs fuse3)"; return; }
  /usr/bin/python3 -c 'import fusepy' 2>/dev/null ||
    { slow_why="Debian's python3-fusepy is not installed (scripts/install-deps.sh installs it)"; return; }
  mkdir -p "$slow_dir"
  # One left by an interrupted run (its server gone, so it cannot even be looked at) goes first.
  umount "$slow_dir/mnt" 2>/dev/null || umount -l "$slow_dir/mnt" 2>/dev/null || true
  rm -rf "$slow_dir/backing"
  mkdir -p "$slow_dir/backing" "$slow_dir/mnt"
  /usr/bin/python3 "$root/bench/slow_disk/slow_disk.py" "$slow_dir/backing" "$slow_dir/mnt" --flush-ms 1000 \
    --write-mb-per-s 20 >"$build/logs/slow-disk.log" 2>&1 &
  slow_pid=$!
  for _ in $(seq 100); do
    mountpoint -q "$slow_dir/mnt" && break
    kill -0 "$slow_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! mountpoint -q "$slow_dir/mnt"; then
    slow_why="the FUSE file system did not mount: $(tail -3 "$build/logs/slow-disk.log" | tr '\n' ' ')"
    return
  fi
  # It must be as slow as it says: one byte written and flushed takes the flush's second.
  local started ms
  started=$(date +%s%N)
  dd if=/dev/zero of="$slow_dir/mnt/probe" bs=1 count=1 conv=fsync status=none ||
    { slow_why="the FUSE file system takes no file (see $build/logs/slow-disk.log)"; return; }
  ms=$((($(date +%s%N) - started) / 1000000))
  rm -f "$slow_dir/mnt/probe"
  [ "$ms" -ge 900 ] || slow_why="the slow disk flushed one byte in $ms ms, not about 1000"
}

unset NOTE_SLOW_DISK NOTE_SLOW_DISK_ERROR
if wants typing-slow-disk; then
  mount_slow_disk
  if [ -z "$slow_why" ]; then
    export NOTE_SLOW_DISK="$slow_dir/mnt"
  else
    echo "slow disk: cannot make it: $slow_why"
    export NOTE_SLOW_DISK_ERROR="$slow_why"
  fi
fi

: >"$out"
cd "$build/bench"
NOTE_EXE="$build/note.exe" NOTE_BARE_EXE="$build/bench/bare_window.exe" NOTE_BARE_EDIT_EXE="$build/bench/bare_edit.exe" \
  NOTE_BARE_NOTE_EXE="$build/bench/bare_note.exe" \
  wine "$build/bench/bench_driver.exe" "$@" >"$out" 2>&1 &
driver=$!
tail --pid="$driver" -n +1 -f "$out"
wait "$driver"

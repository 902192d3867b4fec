#!/usr/bin/env bash
# Runs a command inside a private Wine session: its own Xvfb display (1024x768x24), its own Wine
# prefix with the Chinese locale (ANSI code page 936), and a persistent wineserver. Everything it
# starts is ended by process id when the command ends, passes, fails or is interrupted.
# With NOTE_USE_DISPLAY=1 and a DISPLAY set, the user's display is used instead of Xvfb.
# NOTE_LOG_DIR chooses where Xvfb's and Wine's own output goes; NOTE_FULL_DISK_TMPFS=0 leaves out the
# small file system the full-disk tests use.
# With NOTE_CODEPAGE=1252 the session is a Western one instead (a prefix of its own: a prefix keeps
# the code page it was made with), and may run inside another session.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
codepage=${NOTE_CODEPAGE:-936}
case "$codepage" in
  936) variant="" locale=zh_CN.UTF-8 ;;
  1252) variant="-cp1252" locale=C.UTF-8 ;;
  *) echo "wine-session.sh: no locale known for code page $codepage" >&2; exit 2 ;;
esac
logs=${NOTE_LOG_DIR:-$build/logs$variant}
mkdir -p "$logs"

export WINEPREFIX=${NOTE_WINEPREFIX:-$build/wineprefix$variant}
export WINEDEBUG=-all
# Wine's menu builder is off: it would write menu entries and file types into the user's own folders.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=$locale LC_ALL=$locale
export WINEARCH=win32

xvfb_pid=""
tmpfs_dir=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || wineserver -k >/dev/null 2>&1 || true
  if [ -n "$tmpfs_dir" ]; then wineserver -w 2>/dev/null || true; umount "$tmpfs_dir" 2>/dev/null || umount -l "$tmpfs_dir" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# As root: a small file system of its own that tests may fill, to see what a full disk does to a
# save. Its Wine path is in NOTE_TMPFS; without it those tests skip.
# Only the main session has it: a second one inside it leaves the first one's mount alone.
unset NOTE_TMPFS
if [ "$(id -u)" = 0 ] && [ -z "$variant" ] && [ "${NOTE_FULL_DISK_TMPFS:-1}" = 1 ]; then
  mkdir -p "$build/tmpfs"
  if mountpoint -q "$build/tmpfs"; then umount "$build/tmpfs" 2>/dev/null || true; fi
  if mount -t tmpfs -o size=4m notetmpfs "$build/tmpfs" 2>/dev/null; then
    tmpfs_dir="$build/tmpfs"
    export NOTE_TMPFS="Z:${tmpfs_dir//\//\\}"
  fi
fi

if [ "${NOTE_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  export DISPLAY=":$n"
fi

if [ ! -f "$WINEPREFIX/.note-ready" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i >"$logs/wineboot.log" 2>&1
  # Without a window manager Wine would otherwise wait ~2 s on each destroy of an active window.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$logs/wineboot.log" 2>&1
  # The prefix's start-up entry for the menu builder would only fail, with an error, at each start.
  wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunServices' /v winemenubuilder /f \
    >>"$logs/wineboot.log" 2>&1 || true
  wineserver -w
  touch "$WINEPREFIX/.note-ready"
fi
# A server left running on this prefix (an interrupted session) would serve another display.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wineserver -p >>"$logs/wineserver.log" 2>&1
# Wine's background services inherit the output of the first program that starts them: start them
# here with output to a log, so no test's output pipe is held open by them.
wine cmd /c exit >>"$logs/wine-services.log" 2>&1

"$@"

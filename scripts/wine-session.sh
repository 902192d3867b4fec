#!/usr/bin/env bash
# Runs a command inside a private Wine session: its own Xvfb display (1024x768x24), its own Wine
# prefix with the Chinese locale (ANSI code page 936), and a persistent wineserver. Everything it
# starts is ended by process id when the command ends, passes, fails or is interrupted.
# With NOTE_USE_DISPLAY=1 and a DISPLAY set, the user's display is used instead of Xvfb.
# NOTE_LOG_DIR chooses where Xvfb's and Wine's own output goes; NOTE_FULL_DISK_TMPFS=0 leaves out the
# small file system the full-disk tests use.
# With NOTE_CODEPAGE=1252 the session is a Western one instead (a prefix of its own: a prefix keeps
# the code page it was made with), and may run inside another session.
# With NOTE_SESSION=<name> (or NOTE_SESSION_DIR=<folder>) the session keeps its prefix, logs and
# small file system in a folder of its own, so sessions run side by side; without, in the build
# folder. A new prefix is a copy of one made once per build folder (making one takes 11-15 s).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
codepage=${NOTE_CODEPAGE:-936}
case "$codepage" in
  936) variant="" locale=zh_CN.UTF-8 ;;
  1252) variant="-cp1252" locale=C.UTF-8 ;;
  *) echo "wine-session.sh: no locale known for code page $codepage" >&2; exit 2 ;;
esac
session=$build
[ -n "${NOTE_SESSION:-}" ] && session="$build/sessions/$NOTE_SESSION"
session=${NOTE_SESSION_DIR:-$session}
logs=${NOTE_LOG_DIR:-$session/logs$variant}
mkdir -p "$build" "$logs"

export WINEPREFIX=${NOTE_WINEPREFIX:-$session/wineprefix$variant}
template="$build/wineprefix-template$variant"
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
# Each Chinese session has its own in its own folder; the Western one has none.
unset NOTE_TMPFS
if [ "$(id -u)" = 0 ] && [ -z "$variant" ] && [ "${NOTE_FULL_DISK_TMPFS:-1}" = 1 ]; then
  mkdir -p "$session/tmpfs"
  if mountpoint -q "$session/tmpfs"; then umount "$session/tmpfs" 2>/dev/null || true; fi
  if mount -t tmpfs -o size=4m notetmpfs "$session/tmpfs" 2>/dev/null; then
    tmpfs_dir="$session/tmpfs"
    export NOTE_TMPFS="Z:${tmpfs_dir//\//\\}"
  fi
fi

if [ "${NOTE_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
  # The server takes the first free display itself and says which: sessions starting at the same
  # moment never pick the same one.
  rm -f "$logs/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
  xvfb_pid=$!
  n=""
  for _ in $(seq 200); do
    n=$(head -1 "$logs/display" 2>/dev/null || true)
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$n" ] || { cat "$logs/xvfb.log" >&2; echo "wine-session.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$n"
fi

make_prefix() {
  rm -rf "$1"
  WINEPREFIX=$1 wineboot -i >"$logs/wineboot.log" 2>&1
  # Without a window manager Wine would otherwise wait ~2 s on each destroy of an active window.
  WINEPREFIX=$1 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$logs/wineboot.log" 2>&1
  # The prefix's start-up entry for the menu builder would only fail, with an error, at each start.
  WINEPREFIX=$1 wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunServices' /v winemenubuilder /f \
    >>"$logs/wineboot.log" 2>&1 || true
  WINEPREFIX=$1 wineserver -w
  touch "$1/.note-ready"
}
if [ ! -f "$WINEPREFIX/.note-ready" ]; then
  if [ -n "${NOTE_WINEPREFIX:-}" ]; then
    make_prefix "$WINEPREFIX"
  else
    # One session makes the template while the others wait for it; no server ever runs in it.
    (
      flock 9
      [ -f "$template/.note-ready" ] || make_prefix "$template"
    ) 9>"$template.lock"
    # Wine's own programs and libraries (~530 MB, never written once the prefix is made) are
    # shared with the template through hard links; everything else (~50 MB) is the session's own.
    rm -rf "$WINEPREFIX" "$WINEPREFIX.copy"
    cp -al "$template" "$WINEPREFIX.copy"
    find "$WINEPREFIX.copy" -type f ! \( -name '*.dll' -o -name '*.exe' -o -name '*.sys' -o -name '*.drv' \
      -o -name '*.vxd' -o -name '*.ocx' -o -name '*.cpl' -o -name '*.acm' -o -name '*.tlb' -o -name '*.ds' \
      -o -name '*.nls' \) -exec sh -c 'for f; do cp -p "$f" "$f.own" && mv "$f.own" "$f"; done' _ {} +
    mv "$WINEPREFIX.copy" "$WINEPREFIX"
  fi
fi
# A server left running on this prefix (an interrupted session) would serve another display.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wineserver -p >>"$logs/wineserver.log" 2>&1
# Wine's background services inherit the output of the first program that starts them: start them
# here with output to a log, so no test's output pipe is held open by them.
wine cmd /c exit >>"$logs/wine-services.log" 2>&1

"$@"

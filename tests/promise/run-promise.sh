#!/usr/bin/env bash
# Inside a Wine session (scripts/wine-session.sh): starts the note's copy in a second Wine prefix of
# its own on the same display, then the promise driver with the arguments given. A file as the
# first argument lists the seeds to play, one a line ('#' starts a comment).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
session=${NOTE_SESSION_DIR:-$build/sessions/${NOTE_SESSION:-promise}}
args=()
if [ $# -gt 0 ] && [ -f "$1" ]; then
  seeds=$(sed -e 's/#.*//' "$1" | tr -s ' \t\n' ',' | sed -e 's/^,//' -e 's/,$//')
  shift
  args=(--seeds "$seeds")
fi

other=$session/other
exchange=$other/exchange
rm -rf "$exchange"
mkdir -p "$exchange"
# The copy's own session: its own prefix and wineserver, this display, no small file system.
NOTE_SESSION= NOTE_SESSION_DIR=$other NOTE_USE_DISPLAY=1 NOTE_FULL_DISK_TMPFS=0 NOTE_WINEPREFIX= NOTE_LOG_DIR= \
  "$root/scripts/wine-session.sh" wine "$build/tests/promise/promise_other.exe" "Z:${exchange//\//\\}" \
  >"$other/session.log" 2>&1 </dev/null &
other_pid=$!
finish() {
  touch "$exchange/quit"
  wait "$other_pid" 2>/dev/null || true
}
trap finish EXIT

NOTE_PROMISE_OTHER=$exchange wine "$build/tests/promise/promise.exe" "${args[@]}" "$@"

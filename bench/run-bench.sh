#!/usr/bin/env bash
# Inside a Wine session: notepad's word wrap on, then the benchmark driver; its output goes to a file
# (Wine's background processes would hold a pipe open) and is followed while it grows.
set -euo pipefail
build=$1; shift
out=${NOTE_BENCH_OUT:-$build/bench/results.txt}
wine reg add 'HKCU\Software\Microsoft\Notepad' /v fWrap /t REG_DWORD /d 1 /f >>"$build/logs/bench-wine.log" 2>&1
: >"$out"
cd "$build/bench"
NOTE_EXE="$build/note.exe" NOTE_BARE_EXE="$build/bench/bare_window.exe" NOTE_BARE_EDIT_EXE="$build/bench/bare_edit.exe" \
  NOTE_BARE_NOTE_EXE="$build/bench/bare_note.exe" \
  wine "$build/bench/bench_driver.exe" "$@" >"$out" 2>&1 &
driver=$!
tail --pid="$driver" -n +1 -f "$out"
wait "$driver"

#!/usr/bin/env bash
# Takes docs/note.png: starts the built note.exe inside a private Wine session, waits for it to
# paint, grabs the screen with ImageMagick, crops it to the note and closes the note with Esc.
# Builds nothing; run scripts/build.sh first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
out=${1:-$root/docs/note.png}
if [ -z "${NOTE_IN_SESSION:-}" ]; then
  NOTE_IN_SESSION=1 exec "$root/scripts/wine-session.sh" "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/Note"
cp "$build/note.exe" "$scratch/Note/note.exe"
(cd "$scratch/Note" && wine note.exe >"$build/logs/screenshot-note.log" 2>&1) &
note_pid=$!
sleep 3
# The note is 217 x 192 and centred on the 1024 x 768 screen.
import -window root -crop 217x192+403+288 +repage "$out"
xdotool key Escape 2>/dev/null || wine cmd /c exit >/dev/null 2>&1
wait "$note_pid" || true
echo "wrote $out"

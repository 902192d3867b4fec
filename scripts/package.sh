#!/usr/bin/env bash
# Builds note.exe and writes dist/vantrel-note-<version>-win32.zip for Windows users: one folder,
# vantrel-note-<version>, holding Note/note.exe and 说明.txt (docs/说明.txt in GBK with CR LF, so
# Notepad on a Chinese Windows shows it). Unpacked anywhere, the note keeps its file, Note内容.txt,
# beside the Note folder inside that folder. NOTE_DIST_DIR chooses another output folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
dist=${NOTE_DIST_DIR:-$root/dist}
"$root/scripts/build.sh" note >/dev/null
version=$(cat "$build/version.txt")
zip="$dist/vantrel-note-$version-win32.zip"

folder="vantrel-note-$version"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Notepad on a Chinese Windows reads the ANSI code page (GBK) and expects CR LF.
sed -e "s/@VERSION@/$version/g" -e "s/@FOLDER@/$folder/g" "$root/docs/说明.txt" | iconv -f UTF-8 -t GBK \
  | sed 's/$/\r/' >"$stage/readme.txt"

mkdir -p "$dist"
rm -f "$zip"
# One folder holds everything, so "extract here" leaves one folder, and the note, kept beside the
# Note folder, lands in it too.
python3 "$root/scripts/write_zip.py" "$zip" "$folder/Note/note.exe=$build/note.exe" "$folder/说明.txt=$stage/readme.txt"
echo "$zip"

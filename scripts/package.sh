#!/usr/bin/env bash
# Builds note.exe and writes dist/vantrel-note-<version>-win32.zip for Windows users: one folder,
# vantrel-note-<version>, holding Note/note.exe and 说明.txt (docs/说明.txt in GBK with CR LF, so
# Notepad on a Chinese Windows shows it). Unpacked anywhere, the note keeps its file, Note内容.txt,
# beside the Note folder inside that folder. Beside the zip, SHA256SUMS, for a user to check the
# download. The same commit gives the same bytes (entries dated from the commit's time, in a fixed
# order). NOTE_DIST_DIR chooses another output folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
dist=${NOTE_DIST_DIR:-$root/dist}
"$root/scripts/build.sh" note >/dev/null
version=$(cat "$build/version.txt")
# The commit's time, as the build took it for note.exe's copyright year (cmake/SourceDate.cmake).
date=$(cat "$build/source-date.txt")
name="vantrel-note-$version-win32.zip"
zip="$dist/$name"

folder="vantrel-note-$version"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Notepad on a Chinese Windows reads the ANSI code page (GBK) and expects CR LF.
sed -e "s/@VERSION@/$version/g" -e "s/@FOLDER@/$folder/g" -e "s/@ZIP@/$name/g" "$root/docs/说明.txt" | iconv -f UTF-8 -t GBK \
  | sed 's/$/\r/' >"$stage/readme.txt"

mkdir -p "$dist"
rm -f "$zip" "$dist/SHA256SUMS"
# One folder holds everything, so "extract here" leaves one folder, and the note, kept beside the
# Note folder, lands in it too.
python3 "$root/scripts/write_zip.py" "$zip" "$date" "$folder/Note/note.exe=$build/note.exe" "$folder/说明.txt=$stage/readme.txt"
# The name alone, so `sha256sum -c SHA256SUMS` checks the zip in the folder it was downloaded to.
(cd "$dist" && sha256sum "$name" >SHA256SUMS)
echo "$zip"

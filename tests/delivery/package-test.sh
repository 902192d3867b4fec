#!/usr/bin/env bash
# The Windows download: scripts/package.sh writes the zip the README names; it holds Note/note.exe
# as built and a GBK, CR LF 说明.txt; unpacked, the note starts, closes with Esc, exits 0 and keeps
# its note beside the Note folder. Runs inside the test session (Wine prefix and display set).
set -euo pipefail
root=$1 build=$2 runner=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }

version=$(cat "$build/version.txt")
name="vantrel-note-$version-win32.zip"
NOTE_BUILD_DIR=$build NOTE_DIST_DIR=$work/dist "$root/scripts/package.sh" >"$work/package.log" 2>&1 \
  || { cat "$work/package.log"; fail "scripts/package.sh failed"; }
zip="$work/dist/$name"
[ -f "$zip" ] || fail "no $name in the output folder: $(ls "$work/dist")"
named=$(grep -oE 'vantrel-note-[^ `/]*-win32\.zip' "$root/README.md" | sort -u | tr '\n' ' ')
[ "$named" = "$name " ] || fail "the README names '$named', not just $name"

# Exactly the program and the read-me, the read-me's name stored in GBK for Chinese Windows.
python3 - "$zip" <<'PY' || fail "the zip's entries are not as a Chinese Windows reads them"
import sys, zipfile
names = sorted(i.filename.encode('cp437') if not i.flag_bits & 0x800 else b'<utf8 flag>'
               for i in zipfile.ZipFile(sys.argv[1]).infolist())
expected = sorted([b'Note/note.exe', '说明.txt'.encode('gbk')])
if names != expected:
    sys.exit(f'entries {names}, expected {expected}')
PY

mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip") || fail "unzip failed"
cmp -s "$work/unpacked/Note/note.exe" "$build/note.exe" || fail "Note/note.exe is not the built note.exe"

readme="$work/unpacked/说明.txt"
[ -f "$readme" ] || fail "no 说明.txt after unpacking: $(ls "$work/unpacked")"
python3 - "$readme" <<'PY' || fail "说明.txt is not GBK text with CR LF lines saying where the note is and how it is kept"
import sys
data = open(sys.argv[1], 'rb').read()
text = data.decode('gbk')                      # raises on anything that is not GBK
if data.replace(b'\r\n', b'').count(b'\n') or data.replace(b'\r\n', b'').count(b'\r') or not data.endswith(b'\r\n'):
    sys.exit('a line does not end in CR LF')
for phrase in ['Note内容.txt', '约两秒', '写了一半', '最前面']:
    if phrase not in text:
        sys.exit(f'missing: {phrase}')
PY

wine "$runner" "$(winpath "$work/unpacked")" >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the unpacked note did not run as it should"; }
cat "$work/run.log"
[ "$(cat "$work/unpacked/Note内容.txt")" = unpacked ] || fail "no Note内容.txt beside the Note folder holding the typed note"
echo "PASS: $name"

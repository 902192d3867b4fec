#!/usr/bin/env bash
# The Windows download: scripts/package.sh writes the zip the README names and SHA256SUMS beside it
# (release-test.py checks what they say of themselves); the zip holds one versioned folder with
# Note/note.exe as built and a GBK, CR LF 说明.txt, each entry typed as folder or file;
# unpacked, the note starts, closes with Esc, exits 0 and keeps its note beside the Note folder,
# inside that one folder. Runs inside the test session (Wine prefix and display set).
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
# The check a user makes of the download, as the README and 说明.txt tell it.
(cd "$work/dist" && sha256sum -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS does not pass beside the zip"
# One version everywhere, the commit's year, the checksum, the README's size of note.exe.
python3 "$root/tests/delivery/release-test.py" "$root" "$work/dist" || fail "the release does not say what it is"

folder="vantrel-note-$version"
# One versioned folder holding the program and the read-me, each name stored in GBK for Chinese
# Windows; each entry a folder or a regular file by its Unix type bits, the program executable.
python3 - "$zip" "$folder" <<'PY' || fail "the zip's entries are not as a Chinese Windows and unzip read them"
import stat, sys, zipfile
top = sys.argv[2]
entries = {(i.filename.encode('cp437') if not i.flag_bits & 0x800 else b'<utf8 flag>'): i
           for i in zipfile.ZipFile(sys.argv[1]).infolist()}
expected = {f'{top}/': 0o755, f'{top}/Note/': 0o755, f'{top}/Note/note.exe': 0o755, f'{top}/说明.txt': 0o644}
if sorted(entries) != sorted(n.encode('gbk') for n in expected):
    sys.exit(f'entries {sorted(entries)}, expected {sorted(expected)}')
for name, permissions in expected.items():
    info = entries[name.encode('gbk')]
    mode = info.external_attr >> 16
    kind = stat.S_ISDIR if name.endswith('/') else stat.S_ISREG
    if info.create_system != 3 or not kind(mode) or stat.S_IMODE(mode) != permissions:
        sys.exit(f'{name}: made on system {info.create_system}, mode {oct(mode)}')
    if name.endswith('/') and not info.external_attr & 0x10:
        sys.exit(f'{name}: no MS-DOS folder attribute')
PY
# As unzip lists them: no entry of unknown type ("?rw-r--r--").
unzip -Z "$zip" >"$work/listing.txt" || fail "unzip -Z failed"
! grep -q '^?' "$work/listing.txt" || { cat "$work/listing.txt"; fail "unzip -Z shows an entry of unknown type"; }

mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip") || fail "unzip failed"
[ "$(ls -A "$work/unpacked")" = "$folder" ] || fail "unpacking left $(ls -A "$work/unpacked" | tr '\n' ' '), not the one folder $folder"
top="$work/unpacked/$folder"
cmp -s "$top/Note/note.exe" "$build/note.exe" || fail "Note/note.exe is not the built note.exe"
[ -x "$top/Note/note.exe" ] || fail "unzip did not make note.exe executable"

readme="$top/说明.txt"
[ -f "$readme" ] || fail "no 说明.txt after unpacking: $(ls "$top")"
python3 - "$readme" <<'PY' || fail "说明.txt is not GBK text with CR LF lines saying where the note is, how it is kept and to unpack first"
import sys
data = open(sys.argv[1], 'rb').read()
text = data.decode('gbk')                      # raises on anything that is not GBK
if data.replace(b'\r\n', b'').count(b'\n') or data.replace(b'\r\n', b'').count(b'\r') or not data.endswith(b'\r\n'):
    sys.exit('a line does not end in CR LF')
for phrase in ['Note内容.txt', '约两秒', '写了一半', '最前面', '先把整个压缩包解压', '临时文件夹']:
    if phrase not in text:
        sys.exit(f'missing: {phrase}')
PY

wine "$runner" "$(winpath "$top")" >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the unpacked note did not run as it should"; }
cat "$work/run.log"
[ "$(cat "$top/Note内容.txt")" = unpacked ] || fail "no Note内容.txt beside the Note folder, inside $folder, holding the typed note"
echo "PASS: $name"

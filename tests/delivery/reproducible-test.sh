#!/usr/bin/env bash
# The same commit builds the same bytes: scripts/package.sh run on two copies of the sources, in
# two folders of different names, at the same time but with clocks 400 days apart, in different
# time zones, locales and umasks, gives the same note.exe, zip and SHA256SUMS, and that note.exe is
# the one of the build under test. Neither the build's time nor its folders are anywhere inside:
# the PE header's time stamp is 0 and its checksum is right for the bytes, every zip entry is dated
# from the commit's time, and no folder's path shows in note.exe or the zip.
# Usage: reproducible-test.sh <source folder> <build folder under test>
set -euo pipefail
root=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The copies carry no git. The first takes the commit's time from SOURCE_DATE_EPOCH, the second,
# without it, from the time its CMakeLists.txt was changed (set to the commit's, as git archive
# does), so its clock is the only other time it sees; the build under test took it from git. The
# three must agree.
commit_time=$(git -C "$root" log -1 --format=%ct) || fail "no commit time from git in $root"
copies=("$work/a" "$work/the second copy, at another depth/b")
for copy in "${copies[@]}"; do
  mkdir -p "$copy/src"
  # What the commit holds, with the changes not yet committed: tracked and new files, not ignored
  # ones, nor tracked ones since deleted.
  (cd "$root" && git ls-files -z --cached --others --exclude-standard \
     | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
     | xargs -0 cp --parents -t "$copy/src")
done

a=${copies[0]} b=${copies[1]}
touch -d "@$commit_time" "$b/src/CMakeLists.txt"
unset SOURCE_DATE_EPOCH
(export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8 SOURCE_DATE_EPOCH=$commit_time; umask 022
 NOTE_BUILD_DIR="$a/build" NOTE_DIST_DIR="$a/dist" "$a/src/scripts/package.sh" >"$a/package.log" 2>&1) &
first=$!
(export TZ=Asia/Shanghai LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8; umask 077
 NOTE_BUILD_DIR="$b/build" NOTE_DIST_DIR="$b/dist" faketime -f +400d "$b/src/scripts/package.sh" >"$b/package.log" 2>&1) &
second=$!
wait "$first" || { cat "$a/package.log"; fail "scripts/package.sh failed in $a"; }
wait "$second" || { cat "$b/package.log"; fail "scripts/package.sh failed in $b, 400 days on"; }

zip_name=$(cd "$a/dist" && ls ./*.zip | sed 's|^\./||')
for file in "build/note.exe" "dist/$zip_name" "dist/SHA256SUMS"; do
  sha256sum "$a/$file" "$b/$file" | sed "s|$work/||"
  if ! cmp -s "$a/$file" "$b/$file"; then
    cmp -l "$a/$file" "$b/$file" | head -5 || true
    fail "$file differs between the two builds (cmp -l above: byte number counted from 1, then the two bytes in octal)"
  fi
done
sha256sum "$build/note.exe"
cmp -s "$build/note.exe" "$a/build/note.exe" || { cmp -l "$build/note.exe" "$a/build/note.exe" | head -5 || true
  fail "the note.exe under test differs from the one built from a copy of its sources"; }

python3 - "$a/build/note.exe" "$a/dist/$zip_name" "$commit_time" "$work" "$root" "$build" <<'PY' || fail "note.exe or the zip carries a time or a folder of its build"
import os, sys, time, zipfile
sys.path.insert(0, os.path.join(sys.argv[5], 'tests', 'delivery'))
import pe
exe, zip_path, commit, folders = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
data = open(exe, 'rb').read()
image = pe.Image(data)
if image.time_stamp != 0:
    sys.exit(f'the PE header is stamped {image.time_stamp} ({time.ctime(image.time_stamp)})')
if image.checksum != pe.checksum(data):
    sys.exit(f'the PE checksum is {image.checksum:#x}, the bytes sum to {pe.checksum(data):#x}')
# A zip's date is in two-second steps.
moment = time.gmtime(commit - commit % 2)
dated = moment[:6]
for info in zipfile.ZipFile(zip_path).infolist():
    if info.date_time != dated:
        sys.exit(f'{info.filename} is dated {info.date_time}, the commit {dated} (UTC)')
blobs = {'note.exe': data, 'the zip': open(zip_path, 'rb').read()}
for folder in folders:
    for what, blob in blobs.items():
        for form in {folder, folder.replace('/', '\\')}:
            for encoded in (form.encode(), form.encode('utf-16-le')):
                if encoded in blob:
                    sys.exit(f'{what} holds the path {form}')
print(f'PE time stamp 0, checksum {image.checksum:#x} right; entries dated {time.strftime("%Y-%m-%d %H:%M:%S", moment)} UTC; no build folder inside')
PY
echo "PASS: the same bytes from two folders, two clocks and the build under test"

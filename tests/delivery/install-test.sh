#!/usr/bin/env bash
# The desktop entry: ./run --install against a scratch HOME and NOTE_HOME writes a valid entry and
# the program's own icons; the entry's command starts the note under Wine in code page 936, as a
# managed X window whose WM_CLASS is the entry's StartupWMClass; ./run --uninstall leaves the
# scratch HOME as it was, the note file included. Then over the prefix plain ./run made: the
# uninstall gives its registry back as it was before the install. Runs inside the test session
# (display set).
# Usage: install-test.sh <source folder> <build folder> [name of the note's home folder]
set -euo pipefail
root=$1 build=$2
# The note's home: by default with a space and the characters the entry format reserves, so its
# quoting is put to use (a field code %u, a dollar, a backquote); a second entry passes a name with
# a double quote and a backslash.
home_name=${3:-'my notes 100%u $HOME `id`'}
work=$(mktemp -d)
export HOME="$work/home" NOTE_HOME="$work/$home_name" NOTE_BUILD_DIR="$build"
unset XDG_DATA_HOME
prefix="$NOTE_HOME/wineprefix"
cleanup() {
  [ -d "$prefix" ] && { WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; }
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
logs="$work/logs"
snapshot() { (cd "$work" && find home "$home_name" -printf '%p %y %s\n' | sort && md5sum "$home_name/Note内容.txt"); }

mkdir -p "$HOME" "$NOTE_HOME" "$logs"

# Wine 8 can neither make a prefix at a path holding a double quote or a backslash nor start a
# program given by one: the install refuses such a home with its reason and writes nothing.
case "$NOTE_HOME" in
  *'"'* | *'\'*)
    if "$root/run" --install >"$logs/install.log" 2>&1; then fail "./run --install reported success in $NOTE_HOME"; fi
    grep -q 'double quote or a backslash' "$logs/install.log" || fail "no reason given: $(cat "$logs/install.log")"
    [ -z "$(ls -A "$NOTE_HOME")" ] || fail "the refused install wrote into the note's home: $(ls -A "$NOTE_HOME")"
    [ ! -e "$HOME/.local/share/applications/vantrel-note.desktop" ] || fail "the refused install wrote an entry"
    echo "install refused a home Wine cannot use, with its reason"
    exit 0 ;;
esac
printf '\xd6\xd0\xce\xc4 note\r\n' >"$NOTE_HOME/Note内容.txt"   # "中文 note" in GBK
note_bytes=$(od -An -tx1 "$NOTE_HOME/Note内容.txt")
before=$(snapshot)

"$root/run" --install >"$logs/install.log" 2>&1 || { cat "$logs/install.log"; fail "./run --install failed"; }
apps="$HOME/.local/share/applications"
entry="$apps/vantrel-note.desktop"
[ -f "$entry" ] || fail "no entry in $apps: $(ls -A "$apps" 2>&1)"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Type)" = Application ] || fail "Type is '$(key Type)'"
[ "$(key Name)" = "Vantrel 的便签" ] || fail "Name is '$(key Name)'"
icon=$(key Icon)
[ -n "$icon" ] || fail "no Icon"

# The icons are the program's own: each size of its icon group, an olive strip over yellow paper.
for size in 16 32 48 64 128; do
  png="$HOME/.local/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  python3 - "$png" "$size" <<'PY' || fail "$png is not the note's ${size}-pixel icon"
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
size = int(sys.argv[2])
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
pos, idat, head = 8, b'', None
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR': head = struct.unpack('>IIBBBBB', body)
    if kind == b'IDAT': idat += body
    pos += 12 + length
w, h, depth, color, _, _, interlace = head
assert (w, h) == (size, size), f'{w}x{h}'
assert (depth, color, interlace) == (8, 6, 0), 'expected 8-bit RGBA, not interlaced'
raw, stride, rows, prev = zlib.decompress(idat), size * 4, [], bytearray(size * 4)
for y in range(size):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b, c = prev[i], prev[i - 4] if i >= 4 else 0
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        line[i] = (line[i] + [0, a, b, (a + b) // 2, a if pa <= pb and pa <= pc else b if pb <= pc else c][kind]) & 255
    rows.append(bytes(line)); prev = line
px = lambda x, y: tuple(rows[y][x * 4:x * 4 + 4])
assert px(size // 2, 0) == (121, 121, 0, 255), f'top centre {px(size // 2, 0)}'
assert any(px(x, y) == (219, 219, 0, 255) for y in range(size) for x in range(size)), 'no yellow paper'
PY
done

# A second install over a prefix that ./run has used, whose windows the test session leaves unmanaged.
WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >"$logs/reg.log" 2>&1 \
  || fail "Wine cannot run in the prefix ./run --install made at $prefix: $(tail -1 "$logs/reg.log")"
WINEPREFIX="$prefix" wineserver -w
"$root/run" --install >"$logs/install2.log" 2>&1 || { cat "$logs/install2.log"; fail "a second ./run --install failed"; }

# The entry's Path and Exec as a desktop reads them (the desktop entry format's rules): a string's
# escapes first; then Exec's words, a reserved character only inside double quotes with `"`, `$`,
# backquote and backslash escaped there by a backslash; "%%" a percent sign and no field codes, as
# the entry opens no files. Prints the folder, then the words, each ending in a zero byte.
read_entry() {
  python3 - "$entry" <<'PY'
import sys
def unescape(value):
    out, i = [], 0
    while i < len(value):
        if value[i] == '\\' and i + 1 < len(value):
            out.append({'s': ' ', 'n': '\n', 't': '\t', 'r': '\r', '\\': '\\'}.get(value[i + 1], value[i:i + 2]))
            i += 2
        else:
            out.append(value[i])
            i += 1
    return ''.join(out)
def words(value):
    reserved, result, i = set(' \t\n"\'\\><~|&;$*?#()`'), [], 0
    while i < len(value):
        if value[i] == ' ':
            i += 1
            continue
        word = ''
        if value[i] == '"':
            i += 1
            while True:
                if i >= len(value): sys.exit('a quoted word has no closing quote')
                c = value[i]
                if c == '"':
                    i += 1
                    break
                if c == '\\':
                    if i + 1 >= len(value) or value[i + 1] not in '"`$\\': sys.exit('a backslash escapes nothing')
                    c, i = value[i + 1], i + 1
                elif c in '`$':
                    sys.exit(f'{c} unescaped in a quoted word')
                word += c
                i += 1
            if i < len(value) and value[i] != ' ': sys.exit('a quoted word runs on')
        else:
            while i < len(value) and value[i] != ' ':
                if value[i] in reserved: sys.exit(f'{value[i]!r} outside quotes')
                word += value[i]
                i += 1
        plain, j = '', 0
        while j < len(word):
            if word[j] == '%':
                if word[j + 1:j + 2] != '%': sys.exit(f'field code %{word[j + 1:j + 2]} in {word!r}')
                j += 1
            plain += word[j]
            j += 1
        result.append(plain)
    return result
keys = dict(line.rstrip('\n').split('=', 1) for line in open(sys.argv[1], encoding='utf-8') if '=' in line)
for item in [unescape(keys['Path'])] + words(unescape(keys['Exec'])):
    sys.stdout.write(item + '\0')
PY
}
entry_words=()
while IFS= read -r -d '' word; do entry_words+=("$word"); done < <(read_entry || echo "FAIL" | tr '\n' '\0')
[ "${#entry_words[@]}" -gt 1 ] && [ "${entry_words[-1]}" != FAIL ] || fail "the entry's Path or Exec does not read as the format says: $(key Exec)"
entry_dir=${entry_words[0]}
argv=("${entry_words[@]:1}")
[ "$entry_dir" = "$NOTE_HOME/Note" ] || fail "Path reads as '$entry_dir', not the program's folder"
for part in env "WINEPREFIX=$prefix" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 wine "$NOTE_HOME/Note/note.exe"; do
  found=""
  for word in "${argv[@]}"; do [ "$word" = "$part" ] && found=1; done
  [ -n "$found" ] || fail "Exec '$(key Exec)' has no word '$part': it reads as $(printf '[%s] ' "${argv[@]}")"
done
cmp -s "$NOTE_HOME/Note/note.exe" "$build/note.exe" || fail "the installed note.exe is not the built one"
grep -q '^"ACP"="936"' "$prefix/system.reg" || fail "the prefix's ANSI code page is not 936"

# Start the note as the desktop would: the Exec line's words, from the entry's Path, without the
# test session's Wine settings (its debug channels off, its DLL overrides).
(cd "$entry_dir" && exec env -u WINEDEBUG -u WINEDLLOVERRIDES -u WINEARCH "${argv[@]}") >"$logs/note.log" 2>&1 &
note_pid=$!
wm_class=$(key StartupWMClass)
[ -n "$wm_class" ] || fail "no StartupWMClass"
pattern="^$(printf '%s' "$wm_class" | sed 's/[].[*^$\\]/\\&/g')\$"
window=""
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --class "$pattern" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$note_pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$window" ] || { cat "$logs/note.log"; fail "no visible X window of class '$wm_class' came up"; }
xwininfo -id "$window" | grep -q 'Override Redirect State: no' \
  || fail "the note's X window is not one a window manager manages"
# Closed as a person would: focus on the note (no window manager here to give it), then Esc.
xdotool windowfocus --sync "$window" && xdotool key Escape || fail "xdotool could not focus the note and press Esc"
for _ in $(seq 100); do kill -0 "$note_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$note_pid" 2>/dev/null && fail "the note is still running 10 s after Esc"
wait "$note_pid" && code=0 || code=$?
[ "$code" = 0 ] || { cat "$logs/note.log"; fail "the note exited with $code"; }
# The prefix's start-up, which runs beside the note, would print Wine's error for its disabled menu
# builder; it has ended once the prefix's server has.
timeout 30 env WINEPREFIX="$prefix" wineserver -w || true
! grep -q winemenubuilder "$logs/note.log" || { cat "$logs/note.log"; fail "starting the entry printed Wine's menu-builder error"; }
[ "$(od -An -tx1 "$NOTE_HOME/Note内容.txt")" = "$note_bytes" ] || fail "the note file changed"

"$root/run" --uninstall >"$logs/uninstall.log" 2>&1 || { cat "$logs/uninstall.log"; fail "./run --uninstall failed"; }
[ -f "$NOTE_HOME/Note内容.txt" ] && [ "$(od -An -tx1 "$NOTE_HOME/Note内容.txt")" = "$note_bytes" ] \
  || fail "uninstall removed or changed the note file"
after=$(snapshot)
[ "$after" = "$before" ] || { diff <(echo "$before") <(echo "$after") || true; fail "uninstall did not leave HOME and NOTE_HOME as they were"; }
echo "installed, started from the entry as $wm_class, closed, uninstalled; note kept"

# The prefix that plain ./run made and used before the install is the user's: the install changes
# its settings (managed windows, the menu builder off), and the uninstall puts every value of its
# registry back as it was, so ./run's windows are unmanaged again and no start waits on a destroy.
env -u DISPLAY "$root/run" >"$logs/run.log" 2>&1 || { cat "$logs/run.log"; fail "./run without a display failed"; }
[ -f "$prefix/.note-ready" ] || fail "./run made no prefix at $prefix"
# Every value of the prefix's registry, one a line after its hive and key: the keys' own times left
# out, and keys without values, which Wine drops and makes by itself.
registry() {
  WINEPREFIX="$prefix" wineserver -w
  python3 - "$prefix" <<'PY'
import re, sys
for hive in ['system.reg', 'user.reg', 'userdef.reg']:
    key = None
    for line in open(f'{sys.argv[1]}/{hive}', encoding='utf-8', errors='replace').read().split('\n'):
        if line.startswith('['):
            key = re.sub(r'\] \d+$', ']', line)
        elif key and line and not line.startswith('#'):
            print(hive, key, line)
PY
}
run_registry=$(registry)
run_files=$(cd "$work" && find home "$home_name" -path "$home_name/wineprefix" -prune -o -printf '%p %y %s\n' | sort)
managed='user.reg [Software\\Wine\\X11 Driver] "Managed"='
grep -qxF "$managed\"N\"" <<<"$run_registry" || fail "./run's prefix does not leave the windows unmanaged"
"$root/run" --install >"$logs/install3.log" 2>&1 || { cat "$logs/install3.log"; fail "./run --install over ./run's prefix failed"; }
grep -qxF "$managed\"Y\"" <<<"$(registry)" || fail "the install left the windows of ./run's prefix unmanaged"
"$root/run" --uninstall >"$logs/uninstall3.log" 2>&1 || { cat "$logs/uninstall3.log"; fail "./run --uninstall failed"; }
after_registry=$(registry)
[ "$after_registry" = "$run_registry" ] || { diff <(echo "$run_registry") <(echo "$after_registry") || true
  fail "the uninstall did not give ./run's prefix back its registry as it was"; }
after_files=$(cd "$work" && find home "$home_name" -path "$home_name/wineprefix" -prune -o -printf '%p %y %s\n' | sort)
[ "$after_files" = "$run_files" ] || { diff <(echo "$run_files") <(echo "$after_files") || true
  fail "the uninstall did not leave HOME and NOTE_HOME as ./run had left them"; }
echo "PASS: installed, started from the entry as $wm_class, closed, uninstalled; note kept; ./run's prefix given back as it was"

#!/usr/bin/env bash
# Two copies of the note's saving in two Wine prefixes (copies of the build's template, each with a
# wineserver of its own, as two Windows sessions or machines would be), saving one note at the
# same instant, ROUNDS times (300). After each round it checks that both copies' texts of that
# round are on disk, in the note or a conflict copy (every text only adds to the last, so a kept
# later text holds the earlier), and at the end counts conflict copies and failed saves.
#   bench/save_race/run-save-race.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
rounds=${1:-300}
"$root/scripts/build.sh" save_race >/dev/null
work=$(mktemp -d)
trap 'for p in a b; do WINEPREFIX="$work/prefix-$p" wineserver -k 2>/dev/null || true; done; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEARCH=win32 LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -f "$build/wineprefix-template/.note-ready" ] || { echo "no Wine prefix template: run ./test once" >&2; exit 1; }
mkdir -p "$work/note" "$work/kept"
printf 'old;' >"$work/note/note.txt"
for p in a b; do
  cp -a "$build/wineprefix-template" "$work/prefix-$p"
  WINEPREFIX="$work/prefix-$p" wineserver -p
done
folder="Z:${work//\//\\}\\note"
WINEPREFIX="$work/prefix-a" wine "$build/bench/save_race.exe" "$folder" A "$rounds" >/dev/null 2>&1 &
WINEPREFIX="$work/prefix-b" wine "$build/bench/save_race.exe" "$folder" B "$rounds" >/dev/null 2>&1 &
sleep 3
for i in $(seq 0 $((rounds - 1))); do
  touch "$work/note/go-$i"
  for _ in $(seq 1 2000); do [ -e "$work/note/done-A-$i" ] && [ -e "$work/note/done-B-$i" ] && break; sleep 0.01; done
  mkdir -p "$work/kept/$i"
  find "$work/note" -maxdepth 1 -type f -name 'note*' ! -name '*.part' ! -name '*.whole' ! -name '*.aside' -exec cp {} "$work/kept/$i/" \;
done
wait
python3 - "$work" "$rounds" <<'PY'
import os, sys
work, rounds = sys.argv[1], int(sys.argv[2])
def kept_in_order(a, b):
    it = iter(b)
    return all(c in it for c in a)
missing = 0
for i in range(rounds):
    d = os.path.join(work, 'kept', str(i))
    files = [open(os.path.join(d, f), 'rb').read().decode(errors='replace') for f in os.listdir(d)]
    for tag in 'AB':
        text = 'start;' + ''.join(f'{tag}{k};' for k in range(i + 1))
        missing += not any(kept_in_order(text, f) for f in files)
conflicts = sum('\u51b2\u7a81' in f for f in os.listdir(os.path.join(work, 'note')))
lines = [l.split() for t in 'AB' for l in open(os.path.join(work, 'note', f'log-{t}.txt'))]
print(f'{rounds} rounds: {2 * rounds} versions, {missing} on disk nowhere after their round; '
      f'{sum(l[1] == "failed" for l in lines)} saves failed; {conflicts} conflict copies at the end '
      f'({sum(l[2] == "made" for l in lines)} made, {sum(l[2] == "renewed" for l in lines)} renewals)')
PY

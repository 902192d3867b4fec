#!/usr/bin/env bash
# ./run as a user meets it, against a scratch HOME and NOTE_HOME:
# - a DISPLAY no X server answers on: a non-zero exit, one line on stderr that names the display,
#   and Wine never started (stand-ins for Wine's and Xvfb's commands on the PATH note any start);
# - no display: the note opens on a private virtual display and is closed by Esc, and the folders
#   Wine's menu builder writes into (~/.config/menus, ~/.local/share/applications, ...) stay empty;
# - Wine failing to start the note: a non-zero exit and Wine's own words on stderr, for a display
#   that is gone by the time Wine opens it (the display check stood in for) and, as root, for a
#   prefix that belongs to another user.
# Runs inside the test session; the ./run under test makes its own virtual display and prefix.
set -euo pipefail
root=$1 build=$2
work=$(mktemp -d)
# A space in the note's home, so the paths are quoted everywhere.
export HOME="$work/home" NOTE_HOME="$work/note home" NOTE_BUILD_DIR="$build"
unset XDG_DATA_HOME XDG_CONFIG_HOME
prefix="$NOTE_HOME/wineprefix"
cleanup() {
  [ -d "$prefix" ] && { WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; }
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$HOME" "$work/logs"

# A display number nothing serves.
n=150
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
dead=":$n"

# Stand-ins for every command that starts Wine or an X server, each noting that it was run.
mkdir "$work/no-wine"
for command in wine wine64 wineboot wineserver Xvfb; do
  printf '#!/bin/sh\necho "$0 $*" >>"%s/started"\nexit 1\n' "$work" >"$work/no-wine/$command"
  chmod +x "$work/no-wine/$command"
done

echo "A dead display, $dead"
PATH="$work/no-wine:$PATH" DISPLAY=$dead "$root/run" >"$work/logs/dead.out" 2>"$work/logs/dead.err" && code=0 || code=$?
[ "$code" != 0 ] || fail "./run exited 0 on a dead display"
[ ! -e "$work/started" ] || fail "./run started $(cat "$work/started") on a dead display"
[ "$(wc -l <"$work/logs/dead.err")" = 1 ] || { cat "$work/logs/dead.err"; fail "not one line of reason on stderr"; }
grep -qF "$dead" "$work/logs/dead.err" || fail "the reason does not name the display: $(cat "$work/logs/dead.err")"
[ ! -e "$prefix" ] || fail "a Wine prefix was made for a dead display"
cat "$work/logs/dead.err"

echo "No display: the note on a private virtual display, nothing in the menus"
env -u DISPLAY "$root/run" >"$work/logs/headless.log" 2>&1 || { cat "$work/logs/headless.log"; fail "./run without a display failed"; }
[ -s "$NOTE_HOME/screenshot.png" ] || fail "no screenshot of the note"
[ -f "$NOTE_HOME/Note内容.txt" ] || fail "no note file after Esc"
for folder in .config/menus .local/share/applications .local/share/desktop-directories .local/share/mime \
              .local/share/icons; do
  if [ -d "$HOME/$folder" ] && [ -n "$(find "$HOME/$folder" -mindepth 1 -print -quit)" ]; then
    find "$HOME/$folder"
    fail "./run wrote into ~/$folder"
  fi
done

echo "The display gone when Wine opens it"
mkdir "$work/display-up"
printf '#!/bin/sh\nexit 0\n' >"$work/display-up/xdpyinfo"
chmod +x "$work/display-up/xdpyinfo"
PATH="$work/display-up:$PATH" DISPLAY=$dead "$root/run" >"$work/logs/gone.out" 2>"$work/logs/gone.err" && code=0 || code=$?
[ "$code" != 0 ] || fail "./run exited 0 when Wine could not open the display"
grep -q 'no driver could be loaded' "$work/logs/gone.err" \
  || { cat "$work/logs/gone.out" "$work/logs/gone.err"; fail "stderr does not show Wine's message about the display"; }
grep -F 'err:' "$work/logs/gone.err" | tail -2

if [ "$(id -u)" = 0 ]; then
  echo "A prefix that belongs to another user"
  chown nobody "$prefix"
  env -u DISPLAY "$root/run" >"$work/logs/owner.out" 2>"$work/logs/owner.err" && code=0 || code=$?
  chown root "$prefix"
  [ "$code" != 0 ] || fail "./run exited 0 on a prefix it may not use"
  grep -q 'is not owned by you' "$work/logs/owner.err" \
    || { cat "$work/logs/owner.out" "$work/logs/owner.err"; fail "stderr does not show Wine's message about the prefix"; }
  grep -F 'not owned' "$work/logs/owner.err"
else
  echo "(not root: the case of a prefix that belongs to another user needs root to hand it over)"
fi
echo "PASS: ./run refuses a dead display, writes no menus, and shows Wine's words when Wine fails"

#!/usr/bin/env bash
# Runs a test program under Wine as an ordinary user, for the tests where permission bits must
# count (root ignores them: a read-only folder is writable to root). As root it makes the user
# notetest once; each run gets a folder of its own in that user's home (the program's copy, a Wine
# prefix and display of its own), so runs side by side never share a wineserver, and the folder
# goes when the run ends. Run by anyone else it has nothing to add, since the unit run already ran
# those tests as that user.
# Usage: as-ordinary-user.sh <test program> [arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" != 0 ]; then
  echo "not root: the ordinary-user tests already ran in the unit run as $(id -un), whose permission bits count"
  exit 77
fi
user=notetest
id -u "$user" >/dev/null 2>&1 || useradd -m -s /bin/sh "$user"
home=$(getent passwd "$user" | cut -d: -f6)
runs="$home/runs"
mkdir -p "$runs"
chown "$user:" "$runs"
# Folders of runs that were killed before they could clean up: their process is gone.
for old in "$runs"/run.*; do
  [ -d "$old" ] || continue
  pid=$(cat "$old/owner" 2>/dev/null || true)
  if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; then rm -rf "$old"; fi
done
run=$(mktemp -d "$runs/run.XXXXXX")
echo $$ >"$run/owner"
cleanup() {
  # The session ends its own server; anything of the user's still in this run's prefix goes too.
  runuser -u "$user" -- env WINEPREFIX="$run/session/wineprefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# The user's copy of the program: the build folder need not be readable to it.
cp "$1" "$run/"
program="$run/$(basename "$1")"
shift
chown -R "$user:" "$run"
cd "$home"
# The prefix template is shared by the user's runs (made once, only copied from); the session is the run's.
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin USER="$user" NOTE_BUILD_DIR="$home/note-build" \
  NOTE_SESSION_DIR="$run/session" "$root/scripts/wine-session.sh" wine "$program" "$@"

#!/usr/bin/env bash
# Runs a test program under Wine as an ordinary user, for the tests where permission bits must
# count (root ignores them: a read-only folder is writable to root). As root it makes the user
# notetest once, and a Wine session (prefix, display) of that user's own; run by anyone else it
# has nothing to add, since the unit run already ran those tests as that user.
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
# The user's copy of the program: the build folder need not be readable to it.
work="$home/note-tests"
mkdir -p "$work"
cp "$1" "$work/"
program="$work/$(basename "$1")"
shift
chown -R "$user:" "$work"
cd "$home"
exec runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin USER="$user" \
  NOTE_BUILD_DIR="$home/note-build" "$root/scripts/wine-session.sh" wine "$program" "$@"

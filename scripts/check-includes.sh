#!/usr/bin/env bash
# Fails when a source file of the program includes a folder above its own. The layers, bottom up:
#   win/          Win32 helpers every layer uses; includes nothing of ours
#   storage/      the note's storage: plain functions of paths and bytes, over win/ only
#   controls/     the controls, over win/ (beside the storage, which they know nothing of)
#   windows/      the window model and the two windows, over controls/ and the storage; their
#                 handlers reach the program through windows/ProgramServices.h, which app/ implements
#   app/          the application: start-up, the loop, window lifetime, the single-instance guard
# Usage: check-includes.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The room of a path: the longest folder prefix that names a layer.
room_of() {
    case $1 in
    storage/*) echo storage ;;
    app/*) echo app ;;
    windows/*) echo windows ;;
    controls/*) echo controls ;;
    win/*) echo win ;;
    *) echo other ;;
    esac
}

# What a room may include, besides its own files.
may_include() {
    local from=$1 included=$2 to
    to=$(room_of "$included")
    [ "$to" = "$from" ] && return 0
    case $from:$to in
    storage:win | controls:win | windows:win | windows:controls | windows:storage) return 0 ;;
    app:*) return 0 ;;
    *) return 1 ;;
    esac
}

failed=0
checked=0
while IFS= read -r file; do
    from=$(room_of "$file")
    checked=$((checked + 1))
    while IFS=: read -r line kind included; do
        # The source root is on the include path, so the program's headers can be named in angle
        # brackets too: those count as much as quoted ones; the system's headers are no room.
        if [ "$kind" = "<" ] && [ "$(room_of "$included")" = other ]; then
            case $included in tests/* | bench/*) ;; *) continue ;; esac
        fi
        if ! may_include "$from" "$included"; then
            echo "$file:$line: includes \"$included\", a room above $from/ or beside it"
            failed=1
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" |
             sed 's/^\([0-9]*\):[^"<]*\(["<]\)\([^">]*\)[">].*/\1:\2:\3/' || true)
done < <(find app storage controls windows win -name '*.h' -o -name '*.cpp' | sort)

if [ "$checked" -eq 0 ]; then
    echo "no source file found under $root"
    exit 1
fi
if [ "$failed" -ne 0 ]; then
    echo "FAIL: includes must point down: win <- storage, controls <- windows <- app"
    exit 1
fi
echo "includes point down in all $checked files"

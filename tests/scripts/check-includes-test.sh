#!/usr/bin/env bash
# The include check's own rules: one planted include per rule of the layers (README, "Layout"),
# each in a source tree of its own, accepted or refused as the layers say.
# Usage: check-includes-test.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
check="$root/scripts/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
cases=0
# Rows on standard input: the file that includes | its include line | accepted or refused | the rule.
check_rows() {
    while IFS='|' read -r file line expected rule; do
        [ -n "$file" ] || continue
        cases=$((cases + 1))
        tree="$work/$cases"
        mkdir -p "$tree/storage" "$tree/app" "$tree/controls" "$tree/windows" "$tree/win" "$tree/$(dirname "$file")"
        printf '#pragma once\n%s\n' "$line" >"$tree/$file"
        if "$check" "$tree" >"$tree.out" 2>&1; then got=accepted; else got=refused; fi
        # A refusal names the file and the line it found.
        if [ "$got" = refused ] && ! grep -q "^$file:2: " "$tree.out"; then got="refused without naming $file:2"; fi
        if [ "$got" != "$expected" ]; then
            echo "FAIL: $rule: $file with '$line' was $got, not $expected"
            sed 's/^/    /' "$tree.out"
            failed=1
        fi
    done
}

check_rows <<'EOF'
win/A.h|#include "win/Bytes.h"|accepted|win/ includes its own files
win/A.h|#include "controls/Button.h"|refused|win/ includes nothing of ours: not controls/
win/A.h|#include "storage/NotePath.h"|refused|win/ includes nothing of ours: not the storage
win/A.h|#include "windows/Window.h"|refused|win/ includes nothing of ours: not windows/
win/A.h|#include "app/Application.h"|refused|win/ includes nothing of ours: not app/
controls/palette/A.h|#include "controls/font/FontSpec.h"|accepted|controls/ includes its own files in any of its folders
controls/A.h|#include "win/GdiObject.h"|accepted|controls/ stands on win/
controls/A.h|#include "storage/NotePath.h"|refused|controls/ know nothing of the note's storage
controls/A.h|#include "windows/Window.h"|refused|controls/ do not reach up to windows/
controls/A.h|#include "app/Application.h"|refused|controls/ do not reach up to app/
storage/A.h|#include "storage/FileStamp.h"|accepted|the storage includes its own files
storage/A.h|#include "win/LongPath.h"|accepted|the storage stands on win/
storage/A.h|#include "controls/EditBox.h"|refused|the storage stands on win/ alone: not controls/
storage/A.h|#include "windows/Window.h"|refused|the storage knows no window
storage/A.h|#include "app/Application.h"|refused|the storage does not reach up to app/, not even through Application.h
windows/note/A.h|#include "windows/color/ColorWindow.h"|accepted|windows/ includes its own files
windows/note/A.h|#include "win/BoundWindow.h"|accepted|windows/ stands on win/
windows/note/A.h|#include "controls/EditBox.h"|accepted|windows/ stands on controls/
windows/note/A.h|#include "storage/SafeSave.h"|accepted|windows/ stands on the storage
windows/note/A.h|#include "app/Application.h"|refused|windows/ reaches the program through its own ProgramServices, not app/
windows/note/A.h|#include "app/Program.h"|refused|windows/ includes nothing of app/
app/A.h|#include "windows/note/NoteWindow.h"|accepted|app/ stands on windows/
app/A.h|#include "controls/EditBox.h"|accepted|app/ stands on controls/
app/A.h|#include "storage/SafeSave.h"|accepted|app/ stands on the storage
app/A.h|#include "win/Bytes.h"|accepted|app/ stands on win/
windows/A.h|#include "tests/support/Folders.h"|refused|the program includes nothing of the tests
controls/A.cpp|  #  include "windows/Window.h"|refused|an include written with spaces is still an include
win/A.cpp|#include <windows.h>|accepted|the system's headers are no layer
win/A.h|#include <controls/Button.h>|refused|an include in angle brackets is still an include of ours
windows/A.h|#include <tests/support/Folders.h>|refused|the program includes nothing of the tests, in angle brackets neither
EOF


if [ "$failed" -ne 0 ]; then exit 1; fi
echo "the include check held all $cases of its rules"

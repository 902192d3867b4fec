#!/usr/bin/env bash
# ./run --install and ./run --uninstall: the note in the desktop's applications menu, under Wine.
#   install    copies note.exe to $NOTE_HOME/Note (default ~/.local/share/vantrel-note), readies
#              its Wine prefix, writes the menu entry and the icons taken from note.exe itself
#   uninstall  removes what install wrote, as listed in $NOTE_HOME/installed.txt, and puts back the
#              prefix's settings that install changed, as they were; never the note
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
home=${NOTE_HOME:-$HOME/.local/share/vantrel-note}
data=${XDG_DATA_HOME:-$HOME/.local/share}
prefix="$home/wineprefix"
entry="$data/applications/vantrel-note.desktop"
manifest="$home/installed.txt"
# What Wine names the note's X window (WM_CLASS, as xprop shows it), so a taskbar groups its windows.
wm_class=note.exe

# One Exec argument, quoted for the desktop entry: the Exec rules first, then the string's own.
exec_arg() {
  local s=$1
  s=${s//\\/\\\\}; s=${s//\"/\\\"}; s=${s//\`/\\\`}; s=${s//\$/\\\$}
  s=${s//\\/\\\\}; s=${s//%/%%}
  printf '"%s"' "$s"
}

record() { printf '%s %s\n' "$1" "$2" >>"$manifest.new"; }
# Whether the manifest being written has a record of this kind whose path is, or begins with, this
# path and a tab.
recorded() {
  [ -f "$manifest.new" ] && awk -v line="$1 $2" '$0 == line || index($0, line "\t") == 1 { found = 1 } END { exit !found }' "$manifest.new"
}

# Wine as the note runs in its prefix: Chinese locale, no menu builder.
in_prefix() {
  export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# Sets (with a type and data) or deletes (without) one value of the prefix's registry. A prefix
# that install did not make is the user's (./run's, with its windows unmanaged): the value as it
# was is recorded first, tab-separated (key, name, then type and data if it was there), unless an
# earlier install already recorded it, so uninstall puts back what was there before any install.
change_value() {
  local key=$1 name=$2
  if ! recorded prefix "$prefix" && ! recorded value "$key"$'\t'"$name"; then
    local line rest type
    line=$(wine reg query "$key" /v "$name" 2>/dev/null | tr -d '\r' | grep -m1 '^    ' || true)
    if [ -n "$line" ]; then
      rest=${line#"    "*"    "}
      type=${rest%%"    "*}
      record value "$key"$'\t'"$name"$'\t'"$type"$'\t'"${rest#"$type    "}"
    else
      record value "$key"$'\t'"$name"
    fi
  fi
  if [ $# -gt 2 ]; then
    wine reg add "$key" /v "$name" /t "$3" /d "$4" /f
  else
    # Deleting a value that is not there fails, and leaves what is wanted.
    wine reg delete "$key" /v "$name" /f || true
  fi
}

# mkdir -p that lists each folder it makes, outermost first, so uninstall can take them away again.
make_dir() {
  local d=$1 missing=()
  while [ ! -d "$d" ]; do missing+=("$d"); d=$(dirname "$d"); done
  mkdir -p "$1"
  local i
  for ((i = ${#missing[@]} - 1; i >= 0; i--)); do record dir "${missing[i]}"; done
}

# The prefix ./run uses (same locale, same marker), made now so the first start from the menu is
# quick. On a desktop the window manager must manage the note's window (Wine's Managed, which the
# test session turns off), or the note gets no taskbar button. Wine's menu builder is turned off
# in the prefix, so neither making it nor starting the note writes menu entries or file types into
# the user's own folders.
ready_prefix() {
  # Each step checks its own result: set -e does not act inside a subshell followed by ||.
  (
    in_prefix
    if [ ! -f "$prefix/.note-ready" ]; then
      record prefix "$prefix"
      rm -rf "$prefix"
      wineboot -i || exit 1
    fi
    change_value 'HKCU\Software\Wine\X11 Driver' Managed REG_SZ Y || exit 1
    change_value 'HKCU\Software\Wine\DllOverrides' winemenubuilder.exe REG_SZ '' || exit 1
    # Without its start-up entry too, or every start of the prefix prints Wine's error for the
    # disabled menu builder ("err:wineboot:process_run_key ... winemenubuilder.exe").
    change_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunServices' winemenubuilder
    # The registry reaches the disk when the server ends; a note open in the prefix keeps it up,
    # and the server then saves it later by itself, so the wait has a bound.
    timeout 30 wineserver -w || true
    touch "$prefix/.note-ready"
  ) >"$home/install.log" 2>&1 || { cat "$home/install.log" >&2; exit 1; }
  rm -f "$home/install.log"
}

install_entry() {
  local exe="$build/note.exe"
  [ -f "$exe" ] || { echo "no $exe: build it first" >&2; exit 1; }
  # Wine 8 can neither make a prefix in such a folder nor start a program from one.
  case "$home" in
    *'"'* | *'\'*)
      echo "cannot install into $home: Wine cannot use a folder whose path holds a double quote or a backslash; set NOTE_HOME to another folder" >&2
      exit 1 ;;
  esac
  rm -f "$manifest.new"
  make_dir "$home"
  if [ -f "$manifest" ]; then cat "$manifest" >>"$manifest.new"; fi

  make_dir "$home/Note"
  # A copy that ./run put there is ./run's, and stays at uninstall (./run copies it at every start).
  [ -e "$home/Note/note.exe" ] || record file "$home/Note/note.exe"
  cp "$exe" "$home/Note/note.exe"

  ready_prefix

  local work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  wrestool -x -t 14 -n DEFAULT_ICON -o "$work/note.ico" "$exe"
  icotool -x -o "$work" "$work/note.ico"
  local png size dir
  for png in "$work"/note_*.png; do
    size=$(basename "$png" | sed -E 's/^note_[0-9]+_([0-9]+)x[0-9]+x[0-9]+\.png$/\1/')
    dir="$data/icons/hicolor/${size}x${size}/apps"
    make_dir "$dir"
    cp "$png" "$dir/vantrel-note.png"
    record file "$dir/vantrel-note.png"
  done

  cat >"$work/vantrel-note.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Vantrel 的便签
Comment=Vantrel's sticky note, under Wine
Comment[zh_CN]=Vantrel 的便签（在 Wine 下运行）
Icon=vantrel-note
TryExec=wine
Exec=env $(exec_arg "WINEPREFIX=$prefix") LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 wine $(exec_arg "$home/Note/note.exe")
Path=${home//\\/\\\\}/Note
Terminal=false
Categories=Utility;
StartupWMClass=$wm_class
ENTRY
  desktop-file-validate "$work/vantrel-note.desktop"
  make_dir "$(dirname "$entry")"
  cp "$work/vantrel-note.desktop" "$entry"
  record file "$entry"

  awk '!seen[$0]++' "$manifest.new" >"$manifest"
  rm -f "$manifest.new"
  echo "Installed: \"Vantrel 的便签\" in the applications menu ($entry)."
  echo "The note file is $home/Note内容.txt; ./run --uninstall takes the entry away and keeps it."
}

# The prefix's values as install found them, unless install made the prefix, which then goes whole.
restore_values() {
  grep -q '^value ' "$manifest" || return 0
  if grep -qxF "prefix $prefix" "$manifest" || [ ! -f "$prefix/.note-ready" ]; then return 0; fi
  (
    in_prefix
    local kind path key name type data
    while read -r kind path; do
      [ "$kind" = value ] || continue
      IFS=$'\t' read -r key name type data <<<"$path"
      if [ -n "$type" ]; then
        wine reg add "$key" /v "$name" /t "$type" /d "$data" /f || exit 1
      else
        wine reg delete "$key" /v "$name" /f || true
      fi
    done <"$manifest"
    # As at install: the registry reaches the disk when the server ends, with a bound.
    timeout 30 wineserver -w || true
  ) >"$home/uninstall.log" 2>&1 || { cat "$home/uninstall.log" >&2; exit 1; }
  rm -f "$home/uninstall.log"
}

uninstall_entry() {
  if [ ! -f "$manifest" ]; then echo "Nothing to uninstall: no $manifest."; return; fi
  restore_values
  local kind path
  # Files first, innermost folders before outer ones: the manifest lists them the other way round.
  while read -r kind path; do
    case "$kind" in
      file) rm -f -- "$path" ;;
      prefix)
        WINEPREFIX="$path" wineserver -k >/dev/null 2>&1 || true
        rm -rf -- "$path" ;;
    esac
  done < <(tac "$manifest")
  local dirs
  dirs=$(tac "$manifest")
  rm -f -- "$manifest"
  while read -r kind path; do
    if [ "$kind" = dir ] && [ -d "$path" ]; then rmdir -- "$path" 2>/dev/null || true; fi
  done <<<"$dirs"
  echo "Uninstalled. The note file, if any, is still there: $home/Note内容.txt"
}

case "${1:-}" in
  install) install_entry ;;
  uninstall) uninstall_entry ;;
  *) echo "usage: $0 install|uninstall" >&2; exit 2 ;;
esac

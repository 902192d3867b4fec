#!/usr/bin/env bash
# Builds note.exe and writes dist/vantrel-note-<version>-win32.zip for Windows users: Note/note.exe
# and 说明.txt (GBK, CR LF, so Notepad on a Chinese Windows shows it). Unpacked anywhere, the note
# keeps its file, Note内容.txt, beside the Note folder. NOTE_DIST_DIR chooses another output folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NOTE_BUILD_DIR:-$root/build}
dist=${NOTE_DIST_DIR:-$root/dist}
"$root/scripts/build.sh" note >/dev/null
version=$(cat "$build/version.txt")
zip="$dist/vantrel-note-$version-win32.zip"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cat >"$stage/readme.utf8" <<TEXT
Vantrel 的便签 $version

使用：解压到任意文件夹，双击 Note 文件夹里的 note.exe。无需安装，
不写注册表，不联网，不需要另外的 DLL。

便签存在哪里：Note 文件夹旁边（它的上一级文件夹里）的 Note内容.txt。
例如解压到 D:\\Tools，程序是 D:\\Tools\\Note\\note.exe，便签就是
D:\\Tools\\Note内容.txt。备份或搬家时带上这个文件即可。

便签怎样不丢：
- 关闭时（×、Esc 或 Alt+F4）保存，打字停下约两秒后也会自动保存。
- 保存时先写到旁边的临时文件，写完后一步替换旧便签，不会留下写了一半的
  便签；万一出错（磁盘满、断电），旧便签保持原样。
- 再次启动 note.exe 时，已经打开的便签会被带到最前面，不会开第二个。
TEXT
# Notepad on a Chinese Windows reads the ANSI code page (GBK) and expects CR LF.
iconv -f UTF-8 -t GBK "$stage/readme.utf8" | sed 's/$/\r/' >"$stage/readme.txt"

mkdir -p "$dist"
rm -f "$zip"
python3 "$root/scripts/write_zip.py" "$zip" "Note/note.exe=$build/note.exe" "说明.txt=$stage/readme.txt"
echo "$zip"

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quick when all are present.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

for p in cmake make g++-mingw-w64-i686 wine wine32:i386 xvfb xdotool imagemagick \
         fonts-wqy-microhei locales python3 libpython3.11-testsuite git unzip icoutils desktop-file-utils \
         x11-utils faketime dosfstools exfatprogs exfat-fuse python3-fusepy; do
  name=${p%%:*}
  if [ "$p" = "wine32:i386" ]; then have "wine32:i386" || need+=("$p"); continue; fi
  have "$name" || need+=("$p")
done
# GoogleTest sources live in /usr/src/googletest.
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
# The bench's slow disk is a FUSE file system (python3-fusepy); fuse3 brings fusermount where neither
# it nor the older fuse package (which it would replace) is there.
command -v fusermount >/dev/null 2>&1 || command -v fusermount3 >/dev/null 2>&1 || need+=(fuse3)

if [ ${#need[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# The ANSI code page under Wine follows the locale: zh_CN.UTF-8 gives 936 (GBK).
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  $SUDO sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi

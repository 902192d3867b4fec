#!/usr/bin/env python3
"""Writes a zip for Chinese Windows: write_zip.py OUT.zip EPOCH NAME=SOURCE...

Each NAME is stored in GBK without the UTF-8 flag, as Chinese Windows writes and reads names itself
(Explorer takes unflagged names in the OEM code page, 936 there), and once more in UTF-8 in an
Info-ZIP Unicode Path field (0x7075), which 7-Zip, WinRAR and Linux's unzip prefer when present.
Every folder on the way to a file gets an entry of its own, before what it holds. Each entry carries
Unix type and permission bits (a folder 755, a program 755, any other file 644) and, for Windows
tools, the MS-DOS folder attribute on folders.

The same sources give the same bytes: every entry is dated EPOCH (seconds since 1970, the commit's
time), written in UTC as a zip's date has no time zone; the folders come in sorted order before
the files, and the files in the order given.
"""
import os
import stat
import struct
import sys
import time
import zipfile
import zlib

MSDOS_DIRECTORY = 0x10


class GbkNameInfo(zipfile.ZipInfo):
    def _encodeFilenameFlags(self):
        return self.filename.encode('gbk'), self.flag_bits


def unicode_path_field(name):
    raw = name.encode('gbk')
    utf8 = name.encode('utf-8')
    body = struct.pack('<BI', 1, zlib.crc32(raw)) + utf8
    return struct.pack('<HH', 0x7075, len(body)) + body


def entry(name, date_time, mode, msdos=0):
    info = GbkNameInfo(name, date_time)
    info.create_system = 3  # Unix, so unzip and Info-ZIP tools read the mode below
    info.external_attr = (mode << 16) | msdos
    if any(ord(c) > 127 for c in name):
        info.extra = unicode_path_field(name)
    return info


def zip_date(epoch):
    """The zip's date and time (to two seconds) of a moment, in UTC; a zip holds nothing before 1980."""
    return time.gmtime(max(int(epoch), 315532800))[:6]


def main(argv):
    if len(argv) < 4:
        sys.exit('usage: write_zip.py OUT.zip EPOCH NAME=SOURCE...')
    date = zip_date(argv[2])
    files = [pair.split('=', 1) for pair in argv[3:]]
    folders = sorted({name[:i + 1] for name, _ in files for i, c in enumerate(name) if c == '/'})
    with zipfile.ZipFile(argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as out:
        for folder in folders:
            out.writestr(entry(folder, date, stat.S_IFDIR | 0o755, MSDOS_DIRECTORY), b'')
        for name, source in files:
            program = os.stat(source).st_mode & 0o111
            info = entry(name, date, stat.S_IFREG | (0o755 if program else 0o644))
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(source, 'rb') as f:
                out.writestr(info, f.read())


if __name__ == '__main__':
    main(sys.argv)

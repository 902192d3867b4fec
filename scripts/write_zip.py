#!/usr/bin/env python3
"""Writes a zip for Chinese Windows: write_zip.py OUT.zip NAME=SOURCE...

Each NAME is stored in GBK without the UTF-8 flag, as Chinese Windows writes and reads names itself
(Explorer takes unflagged names in the OEM code page, 936 there), and once more in UTF-8 in an
Info-ZIP Unicode Path field (0x7075), which 7-Zip, WinRAR and Linux's unzip prefer when present.
"""
import os
import struct
import sys
import zipfile
import zlib


class GbkNameInfo(zipfile.ZipInfo):
    def _encodeFilenameFlags(self):
        return self.filename.encode('gbk'), self.flag_bits


def unicode_path_field(name):
    raw = name.encode('gbk')
    utf8 = name.encode('utf-8')
    body = struct.pack('<BI', 1, zlib.crc32(raw)) + utf8
    return struct.pack('<HH', 0x7075, len(body)) + body


def main(argv):
    if len(argv) < 3:
        sys.exit('usage: write_zip.py OUT.zip NAME=SOURCE...')
    with zipfile.ZipFile(argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as out:
        for pair in argv[2:]:
            name, source = pair.split('=', 1)
            info = GbkNameInfo(name, zipfile.ZipInfo.from_file(source).date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            if any(ord(c) > 127 for c in name):
                info.extra = unicode_path_field(name)
            with open(source, 'rb') as f:
                out.writestr(info, f.read())


if __name__ == '__main__':
    main(sys.argv)

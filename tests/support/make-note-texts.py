#!/usr/bin/env python3
"""Note files in many encodings for the tests, and what they should hold afterwards, all made by
Python's own codecs (never by the program under test).

Usage: make-note-texts.py OUTPUT_FOLDER

Writes into OUTPUT_FOLDER:
  NAME               a note file: CPython's CJK codec test texts (test/cjkencodings, from Debian's
                     libpython3.11-testsuite) as they are, and texts made here in UTF-8 or UTF-16
                     with and without a byte-order mark;
  NAME.typed         the same note after "x" is typed at the start of its text and it is saved in
                     its own encoding (after the mark; for a note read in the code page, the byte "x"
                     before its first byte); NAME.typed-zhong the same with "中" typed;
  NAME.in-936        the text as a GBK text box holds it (Python's gbk codec), for the texts whose
  NAME.in-1252       characters that code page has; likewise for code page 1252;
  gb2312-chars.gbk   every character of GB2312, two bytes each, one after another;
  gb2312-chars.utf8  the same characters in UTF-8, one a line.
"""
import os
import shutil
import sys

import test as cpython_tests

MARKS = {"utf-8-sig": b"\xef\xbb\xbf", "utf-16-le": b"\xff\xfe", "utf-16-be": b"\xfe\xff"}


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def encoded(text, encoding):
    """The file's bytes for `text`: its byte-order mark, then the text."""
    if encoding == "utf-8-sig":
        return MARKS[encoding] + text.encode("utf-8")
    return MARKS.get(encoding, b"") + text.encode(encoding)


def in_code_pages(folder, name, text):
    for page, codec in (("936", "gbk"), ("1252", "cp1252")):
        try:
            write(folder, name + ".in-" + page, text.encode(codec))
        except UnicodeEncodeError:
            pass


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(os.path.dirname(cpython_tests.__file__), "cjkencodings")
    # The codec test texts as they are: typing puts the byte before all of them, none has a mark.
    for name in sorted(os.listdir(source)):
        shutil.copyfile(os.path.join(source, name), os.path.join(folder, name))
        with open(os.path.join(source, name), "rb") as f:
            data = f.read()
        write(folder, name + ".typed", b"x" + data)
        if name.endswith("-utf8.txt"):
            in_code_pages(folder, name, data.decode("utf-8"))

    def text_of(name, codec):
        with open(os.path.join(source, name), "rb") as f:
            return f.read().decode(codec)

    western = "Caf\u00e9, na\u00efve, \u00e0 50 \u20ac, \u201cquoted\u201d\r\nsecond line\r\n"
    made = [
        ("gb2312-utf16le.txt", text_of("gb2312.txt", "gb2312"), "utf-16-le"),
        ("gbk-utf16be.txt", text_of("gbk.txt", "gbk"), "utf-16-be"),
        ("gbk-utf8-marked.txt", text_of("gbk.txt", "gbk"), "utf-8-sig"),
        ("gb18030-utf16le.txt", text_of("gb18030.txt", "gb18030"), "utf-16-le"),
        ("western-utf8.txt", western, "utf-8"),
        ("western-utf8-marked.txt", western, "utf-8-sig"),
        ("western-utf16le.txt", western, "utf-16-le"),
        ("western-cp1252.txt", western, "cp1252"),
        # Two bytes in UTF-8, and one GBK character byte for byte.
        ("cafe-utf8.txt", "caf\u00e9", "utf-8"),
    ]
    for name, text, encoding in made:
        write(folder, name, encoded(text, encoding))
        if encoding == "cp1252":
            write(folder, name + ".typed", b"x" + encoded(text, encoding))
        else:
            write(folder, name + ".typed", encoded("x" + text, encoding))
        in_code_pages(folder, name, text)
    # A Chinese character typed at the start of notes in UTF-8 and UTF-16.
    for name, encoding in (("gb2312-utf8.txt", "utf-8"), ("gb2312-utf16le.txt", "utf-16-le")):
        with open(os.path.join(folder, name), "rb") as f:
            text = f.read()[len(MARKS.get(encoding, b"")):].decode(encoding)
        write(folder, name + ".typed-zhong", encoded("\u4e2d" + text, encoding))
    # Bytes no text box holds as they are (under 936), or none at all (a zero byte).
    for name, data in (("zero.txt", b"0123456789\0after zero"), ("zero-first.txt", b"\0note"),
                       ("lone-lead.txt", b"ab\x81"), ("lead-space.txt", b"\x81 ")):
        write(folder, name, data)
        write(folder, name + ".typed", b"x" + data)

    gbk, utf8 = [], []
    for lead in range(0xA1, 0xF8):
        for trail in range(0xA1, 0xFF):
            code = bytes([lead, trail])
            try:
                code.decode("gb2312")  # assigned in GB2312; read as GBK, which maps a few otherwise
                character = code.decode("gbk")
            except UnicodeDecodeError:
                continue
            gbk.append(code)
            utf8.append(character.encode("utf-8"))
    write(folder, "gb2312-chars.gbk", b"".join(gbk))
    write(folder, "gb2312-chars.utf8", b"\n".join(utf8))


if __name__ == "__main__":
    main()

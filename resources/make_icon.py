#!/usr/bin/env python3
"""Draws the application icon: a yellow note with an olive strip, at 128, 64, 48, 32 and 16 pixels, 32 bpp.

The two large images are stored PNG-compressed (32-bit RGBA), as icon files allow since Windows Vista:
as plain bitmaps they would make up a third of the program's size. The small ones stay bitmaps.
"""
import struct
import sys
import zlib

PAPER = (219, 219, 0)
STRIP = (121, 121, 0)
BOX = (216, 216, 0)
INK = (60, 60, 0)


def pixel(size, x, y):
    """RGBA of one pixel, with y counted from the top."""
    edge = max(1, size // 16)
    if x >= size - edge or y >= size - edge:          # drop shadow on the right and bottom
        return (0, 0, 0, 70) if x > edge and y > edge else (0, 0, 0, 0)
    strip = max(2, size // 6)
    if y < strip:
        return STRIP + (255,)
    margin = max(1, size // 24)
    if x < margin * 2 or y >= size - edge - margin:
        return PAPER + (255,)
    line_gap = max(3, size // 8)
    if size >= 32 and (y - strip) % line_gap == line_gap - 1 and margin * 4 <= x < size - edge - margin * 3:
        return INK + (255,)
    return BOX + (255,)


def image(size):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in range(size - 1, -1, -1):                 # bottom-up rows
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            rows.append(struct.pack('<BBBB', b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    return header + b''.join(rows) + bytes(mask_row * size)


def png(size):
    raw = b''
    for y in range(size):
        raw += b'\0' + b''.join(struct.pack('<BBBB', *pixel(size, x, y)) for x in range(size))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')


def main(path):
    sizes = [128, 64, 48, 32, 16]
    images = [png(s) if s >= 64 else image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))


if __name__ == '__main__':
    main(sys.argv[1])

#!/usr/bin/env python3
"""Writes the small pictures of the sample hardware database (run from this folder).

The pictures are drawn here pixel by pixel so that the sample carries nothing but our own
artwork; the PNG files are committed next to this script.
"""
import struct
import zlib


def write_png(name, width, height, pixel):
    rows = b''
    for y in range(height):
        rows += b'\x00' + b''.join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    with open(name, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) +
                  chunk(b'IEND', b''))


# Three letters on a dark plate: O, R and X as 5x7 dot patterns.
GLYPHS = {
    'O': ['01110', '10001', '10001', '10001', '10001', '10001', '01110'],
    'R': ['11110', '10001', '10001', '11110', '10100', '10010', '10001'],
    'X': ['10001', '10001', '01010', '00100', '01010', '10001', '10001'],
}


def logo(x, y):
    col, row = x - 2, y - 2
    if 0 <= row < 7 and 0 <= col < 19 and col % 7 < 5:
        if GLYPHS['ORX'[col // 7]][row][col % 7] == '1':
            return (240, 160, 32)
    return (32, 32, 40)


def fader_cap(x, y):
    # A grey cap with a white index line across its middle.
    if y in (7, 8):
        return (250, 250, 250)
    shade = 96 + 6 * min(x, 11 - x)
    return (shade, shade, shade)


write_png('orx_logo.png', 23, 11, logo)
write_png('orx_fader_cap.png', 12, 16, fader_cap)

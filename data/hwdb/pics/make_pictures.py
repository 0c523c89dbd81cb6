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


# A meter plate as a Windows metafile: a dark rounded plate, an amber scale of ticks with a red
# zone at its right end, a needle and its pivot. Units are tenths of a millimetre (254 per inch).
def write_wmf(name, width, height, records):
    def record(function, *words):
        return struct.pack('<IH', 3 + len(words), function) + struct.pack(
            '<%dH' % len(words), *(w & 0xFFFF for w in words))

    body = b''.join(record(*r) for r in records) + record(0x0000)
    max_record = max(3 + len(r) - 1 for r in records)
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, (18 + len(body)) // 2, 4, max(max_record, 3), 0)
    placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, width, height, 254, 0)
    checksum = 0
    for (word,) in struct.iter_unpack('<H', placeable):
        checksum ^= word
    with open(name, 'wb') as out:
        out.write(placeable + struct.pack('<H', checksum) + header + body)


def colour(r, g, b):
    # A COLORREF as the two 16-bit words of a record.
    return (r | g << 8, b)


def meter_records():
    pen = lambda width, rgb: (0x02FA, 0, width, 0) + colour(*rgb)  # CREATEPENINDIRECT
    brush = lambda rgb: (0x02FC, 0) + colour(*rgb) + (0,)  # CREATEBRUSHINDIRECT, solid
    select, delete = 0x012D, 0x01F0
    records = [
        (0x0103, 8),  # SETMAPMODE anisotropic
        (0x020B, 0, 0),  # SETWINDOWORG
        (0x020C, 300, 600),  # SETWINDOWEXT (y, x)
        pen(6, (90, 90, 100)), (select, 0),
        brush((28, 28, 36)), (select, 1),
        (0x061C, 60, 60, 300, 600, 0, 0),  # ROUNDRECT h, w, bottom, right, top, left
        (delete, 0), (delete, 1),
        pen(8, (240, 160, 32)), (select, 0),
    ]
    # Scale ticks on an arc below the plate's centre, a polyline each.
    import math
    for i in range(11):
        angle = math.radians(150 - i * 12)
        inner, outer = (200, 230) if i % 5 else (180, 235)
        x0, y0 = 300 + inner * math.cos(angle), 280 - inner * math.sin(angle)
        x1, y1 = 300 + outer * math.cos(angle), 280 - outer * math.sin(angle)
        records.append((0x0325, 2, round(x0), round(y0), round(x1), round(y1)))  # POLYLINE
    records += [
        (delete, 0),
        pen(2, (200, 40, 40)), (select, 0),
        brush((200, 40, 40)), (select, 1),
    ]
    red = []
    for step in range(5):
        angle = math.radians(42 - step * 3)
        red.append((300 + 238 * math.cos(angle), 280 - 238 * math.sin(angle)))
    for step in range(5):
        angle = math.radians(30 + step * 3)
        red.append((300 + 252 * math.cos(angle), 280 - 252 * math.sin(angle)))
    points = [c for x, y in red for c in (round(x), round(y))]
    records += [
        (0x0324, len(red), *points),  # POLYGON
        (delete, 0), (delete, 1),
        pen(5, (235, 235, 235)), (select, 0),
        (0x0325, 2, 300, 280, 430, 100),  # the needle
        brush((235, 235, 235)), (select, 1),
        (0x0418, 310, 330, 250, 270),  # ELLIPSE bottom, right, top, left: the pivot
        (delete, 0), (delete, 1),
    ]
    return records


write_wmf('orx_meter.wmf', 600, 300, meter_records())

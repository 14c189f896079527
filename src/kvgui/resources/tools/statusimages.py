#!/usr/bin/env python3
"""Draws the device status pictures of the module as simple gauges and writes them as sources:
bitmaps/<id>.pixmap (level gauges 361-388 and 395-482, overlays 391/392, device pictures 349-354)
and gifs/<NAME>.gif (the named GIF set). Run from src/kvgui/resources: python3 tools/statusimages.py

A gauge is a bar filled from the bottom: empty, low, 25 %, 50 %, 75 %, 100 %, unknown (grey
with a question mark). Tray gauges are wider and carry the tray number."""
import os
import struct

TRANSPARENT = (0, 128, 0)
PALETTE = {
    '.': TRANSPARENT,
    'k': (40, 40, 40),      # outlines
    'w': (255, 255, 255),   # empty inside
    'g': (160, 160, 160),   # unknown
    'r': (220, 30, 30),     # empty / low warning
    'B': (30, 30, 30),      # black toner
    'C': (0, 160, 224),     # cyan
    'M': (224, 0, 122),     # magenta
    'Y': (240, 208, 0),     # yellow
    'P': (120, 150, 210),   # paper in a tray
    'd': (90, 90, 90),      # printer body shade
    'l': (200, 200, 200),   # printer body light
    'G': (0, 170, 0),       # ready badge
    'o': (255, 160, 0),     # warning badge
}
LEVELS = ['EMPTY', 'LOW', '25', '50', '75', '100', 'UNKNOWN']
FRACTIONS = [0.0, 0.12, 0.25, 0.5, 0.75, 1.0, None]

DIGITS = {
    '1': ['.k.', 'kk.', '.k.', '.k.', 'kkk'], '2': ['kk.', '..k', '.k.', 'k..', 'kkk'],
    '3': ['kk.', '..k', '.k.', '..k', 'kk.'], '4': ['k.k', 'k.k', 'kkk', '..k', '..k'],
    '5': ['kkk', 'k..', 'kk.', '..k', 'kk.'], '6': ['.kk', 'k..', 'kkk', 'k.k', 'kkk'],
    '7': ['kkk', '..k', '.k.', '.k.', '.k.'], '8': ['kkk', 'k.k', 'kkk', 'k.k', 'kkk'],
    '9': ['kkk', 'k.k', 'kkk', '..k', 'kk.'], '?': ['kk.', '..k', '.k.', '...', '.k.'],
}


def blank(width, height):
    return [['.'] * width for _ in range(height)]


def rect(image, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            image[y][x] = colour


def outline(image, x0, y0, x1, y1, colour='k'):
    for x in range(x0, x1 + 1):
        image[y0][x] = image[y1][x] = colour
    for y in range(y0, y1 + 1):
        image[y][x0] = image[y][x1] = colour


def glyph(image, x, y, char):
    for dy, line in enumerate(DIGITS[char]):
        for dx, c in enumerate(line):
            if c != '.':
                image[y + dy][x + dx] = c


def gauge(fill, level, x0, y0, x1, y1, image):
    """A bar from (x0, y0) to (x1, y1) filled from the bottom."""
    outline(image, x0, y0, x1, y1)
    inner_top, inner_bottom = y0 + 1, y1 - 1
    if FRACTIONS[level] is None:
        rect(image, x0 + 1, inner_top, x1 - 1, inner_bottom, 'g')
        glyph(image, (x0 + x1) // 2 - 1, (y0 + y1) // 2 - 2, '?')
        return
    rect(image, x0 + 1, inner_top, x1 - 1, inner_bottom, 'w')
    height = inner_bottom - inner_top + 1
    filled = round(height * FRACTIONS[level])
    if level == 1:
        filled = max(filled, 2)
    if filled:
        rect(image, x0 + 1, inner_bottom - filled + 1, x1 - 1, inner_bottom, 'r' if level == 1 else fill)
    if level == 0:
        outline(image, x0, y0, x1, y1, 'r')


def toner(fill, level):
    image = blank(16, 16)
    gauge(fill, level, 4, 1, 11, 14, image)
    return image


def tray(number, level):
    image = blank(16, 16)
    gauge('P', level, 1, 5, 14, 14, image)
    glyph(image, 1, 0, str(number))
    return image


def printer(kind, enabled):
    image = blank(48, 48)
    rect(image, 10, 4, 37, 14, 'w')          # paper coming out
    outline(image, 10, 4, 37, 14)
    rect(image, 3, 14, 44, 38, 'l')          # body
    outline(image, 3, 14, 44, 38)
    rect(image, 6, 30, 41, 35, 'd')          # output slot
    rect(image, 8, 38, 39, 43, 'l')          # tray
    outline(image, 8, 38, 39, 43)
    if kind == 'colour':
        for i, c in enumerate('CMYB'):
            rect(image, 8 + i * 6, 18, 12 + i * 6, 22, c)
    elif kind == 'mono':
        rect(image, 8, 18, 12, 22, 'B')
    else:                                    # entered by hand: a pencil mark
        for i in range(10):
            image[26 - i // 2][30 + i] = 'k'
        rect(image, 8, 18, 12, 22, 'B')
    if not enabled:
        for y in range(48):
            for x in range(48):
                c = image[y][x]
                if c != '.' and c != 'w':
                    image[y][x] = 'g' if c != 'k' else 'd'
    return image


def badge(colour, mark):
    image = blank(48, 48)
    for y in range(32, 48):
        for x in range(32, 48):
            if (x - 39.5) ** 2 + (y - 39.5) ** 2 <= 7.8 ** 2:
                image[y][x] = colour
    if mark == 'x':
        for i in range(8):
            image[36 + i][36 + i] = image[36 + i][43 - i] = 'w'
    else:
        for x, y in [(35, 40), (36, 41), (37, 42), (38, 41), (39, 40), (40, 39), (41, 38), (42, 37), (43, 36)]:
            image[y][x] = 'w'
    return image


def write_pixmap(path, image, comment):
    used = sorted({c for row in image for c in row})
    with open(path, 'w') as out:
        out.write('# %s (drawn by tools/statusimages.py)\n' % comment)
        out.write('size %d %d\n' % (len(image[0]), len(image)))
        for c in used:
            if PALETTE[c] == TRANSPARENT:
                out.write('colour %s transparent\n' % c)
            else:
                out.write('colour %s %d %d %d\n' % ((c,) + PALETTE[c]))
        for row in image:
            out.write('row    %s\n' % ''.join(row))


def lzw_literal(indices, code_size=8):
    """GIF image data: every pixel a literal code, a clear code often enough that codes stay
    code_size + 1 bits wide (valid LZW that any decoder reads)."""
    clear, end = 1 << code_size, (1 << code_size) + 1
    width = code_size + 1
    codes = []
    for i, index in enumerate(indices):
        if i % ((1 << code_size) - 2) == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    bits, nbits, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    blocks = bytearray([code_size])
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b'\x00')


def write_gif(path, image):
    keys = sorted(PALETTE)
    table = bytearray()
    for i in range(256):
        table += bytes(PALETTE[keys[i]] if i < len(keys) else (0, 0, 0))
    width, height = len(image[0]), len(image)
    indices = [keys.index(c) for row in image for c in row]
    out = bytearray(b'GIF89a')
    out += struct.pack('<HHBBB', width, height, 0xF7, 0, 0)
    out += table
    out += b'\x21\xF9\x04\x01\x00\x00' + bytes([keys.index('.')]) + b'\x00'
    out += b'\x2C' + struct.pack('<HHHHB', 0, 0, width, height, 0)
    out += lzw_literal(indices)
    out += b'\x3B'
    with open(path, 'wb') as f:
        f.write(out)


def main():
    toners = [('BLACK', 'B', 361), ('CYAN', 'C', 368), ('MAGENTA', 'M', 375), ('YELLOW', 'Y', 382)]
    for name, fill, base in toners:
        for level, label in enumerate(LEVELS):
            image = toner(fill, level)
            write_pixmap('bitmaps/%d.pixmap' % (base + level), image, '%s toner, %s' % (name.lower(), label.lower()))
            write_gif('gifs/%s%s.gif' % (name, label), image)
    tray_bases = [395, 402, 409, 416, 423, 430, 469, 476]
    for number, base in enumerate(tray_bases, 1):
        for level, label in enumerate(LEVELS):
            write_pixmap('bitmaps/%d.pixmap' % (base + level), tray(number, level),
                         'tray %d, %s' % (number, label.lower()))
    for number in range(1, 10):
        for level, label in enumerate(LEVELS):
            write_gif('gifs/TRAY%d_%s.gif' % (number, label), tray(number, level))
    pictures = [(349, 'colour', True), (350, 'colour', False), (351, 'mono', True), (352, 'mono', False),
                (353, 'manual', True), (354, 'manual', False)]
    for number, kind, enabled in pictures:
        write_pixmap('bitmaps/%d.pixmap' % number, printer(kind, enabled),
                     '%s printer, %s' % (kind, 'enabled' if enabled else 'disabled'))
    write_pixmap('bitmaps/391.pixmap', badge('r', 'x'), 'overlay: critical alert')
    write_pixmap('bitmaps/392.pixmap', badge('G', 'v'), 'overlay: ready')
    write_gif('gifs/INKUNKNOWN.gif', toner('B', 6))
    write_gif('gifs/EMPTY.gif', toner('B', 0))
    small = lambda colour, mark: [row[32:48] for row in badge(colour, mark)[32:48]]
    write_gif('gifs/READY.gif', small('G', 'v'))
    write_gif('gifs/WARN.gif', small('o', 'v'))
    write_gif('gifs/ERROR.gif', small('r', 'x'))


if __name__ == '__main__':
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    main()

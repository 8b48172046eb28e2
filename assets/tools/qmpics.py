"""Placeholder pictures and sprite-frame atlases for the sample game.

Shared by the make_*.py tools: flat colours with a border, PNG written with
the standard library only, frames packed in rows into one page with a plist
in the format the engine's sprite-frame cache reads (format 2). The output is
stable: the same frames give the same bytes.

    from qmpics import write_atlas, write_png
    write_atlas("pic/rank", "rank", {"r_title_power.png": (300, 60, (120, 60, 30, 255))})
"""

import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BORDER = (250, 250, 250, 255)
PAGE_WIDTH = 1024


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_rows(width, height, row):
    """RGBA PNG bytes; row(y) gives the bytes of row y (4 per pixel, unfiltered)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(row(y))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def png(width, height, paint):
    """RGBA PNG bytes; paint(x, y) gives each pixel as an RGBA tuple."""
    return png_rows(width, height, lambda y: b"".join(bytes(paint(x, y)) for x in range(width)))


def boxed(width, height, fill, border=BORDER):
    """A painter: fill inside a two-pixel border."""
    return lambda x, y: border if (x < 2 or y < 2 or x >= width - 2 or y >= height - 2) else fill


def boxed_png(width, height, fill, border=BORDER):
    """PNG bytes of a boxed picture, row by row (fast for large pictures)."""
    edge = bytes(border) * width
    inner = bytes(border) * 2 + bytes(fill) * (width - 4) + bytes(border) * 2
    return png_rows(width, height, lambda y: edge if y < 2 or y >= height - 2 else inner)


def _write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def write_png(relative, width, height, fill, border=BORDER):
    """One boxed picture at assets/<relative>."""
    _write(relative, boxed_png(width, height, fill, border))


def pack(frames):
    """Places frames {name: (w, h, fill)} in rows of at most PAGE_WIDTH; returns ({name: (x, y, w, h, fill)}, size)."""
    placed, x, y, row = {}, 0, 0, 0
    for name in sorted(frames):
        w, h, fill = frames[name]
        if x and x + w > PAGE_WIDTH:
            x, y, row = 0, y + row, 0
        placed[name] = (x, y, w, h, fill)
        x, row = x + w, max(row, h)
    width = max((px + w for px, _, w, _, _ in placed.values()), default=1)
    return placed, (width, y + row if placed else 1)


def write_atlas(folder, name, frames):
    """assets/<folder>/<name>.png and <name>.plist holding the frames {frame name: (w, h, fill RGBA)}."""
    placed, size = pack(frames)

    def paint(px, py):
        for fx, fy, w, h, fill in placed.values():
            if fx <= px < fx + w and fy <= py < fy + h:
                return boxed(w, h, fill)(px - fx, py - fy)
        return (0, 0, 0, 0)

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '  <key>frames</key>', '  <dict>']
    for frame, (x, y, w, h, _) in sorted(placed.items()):
        lines += ['    <key>%s</key>' % frame, '    <dict>',
                  '      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                  '      <key>offset</key><string>{0,0}</string>',
                  '      <key>rotated</key><false/>',
                  '      <key>sourceSize</key><string>{%d,%d}</string>' % (w, h), '    </dict>']
    lines += ['  </dict>', '  <key>metadata</key>', '  <dict>', '    <key>format</key><integer>2</integer>',
              '    <key>textureFileName</key><string>%s.png</string>' % name,
              '    <key>size</key><string>{%d,%d}</string>' % size, '  </dict>', '</dict>', '</plist>', '']
    _write(os.path.join(folder, name + ".png"), png(size[0], size[1], paint))
    _write(os.path.join(folder, name + ".plist"), "\n".join(lines))

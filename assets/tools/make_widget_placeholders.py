#!/usr/bin/env python3
"""Writes the placeholder pictures of the small shared widgets (reward icons,
currency labels, the VIP badge) into assets/pic/widgets/: one page of sprite
frames with its plist, the digits of the reward count as a bitmap font, and
the digits of the VIP badge as a character map.

Flat colours with a border; only names and sizes matter. Run it after
changing a size and commit its output:

    python3 assets/tools/make_widget_placeholders.py

Standard library only. The output is stable (same input, same bytes).
"""

import os

from qmpics import boxed, png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = "pic/widgets"

# Sprite frames on one page: name -> (x, y, w, h, fill RGBA).
RARITY = [(150, 150, 150, 255), (80, 170, 80, 255), (70, 120, 220, 255),
          (160, 80, 200, 255), (230, 150, 40, 255), (220, 60, 60, 255)]
FRAMES = {}
for i, colour in enumerate(RARITY):
    FRAMES["c_e_%d.png" % (i + 1)] = (i * 100, 0, 100, 100, colour)       # equipment and hero frames
    FRAMES["c_f_%d.png" % (i + 1)] = (i * 100, 100, 100, 100, colour)     # fragment frames
SMALL = ["c_f_flag.png", "c_gem.png", "icon_coin_1.png", "icon_gem_1.png", "icon_story_power_1.png",
         "p_honor_coin.png"]
SMALL_FILL = [(240, 200, 60, 255), (90, 200, 240, 255), (240, 200, 60, 255), (90, 200, 240, 255),
              (120, 220, 120, 255), (230, 120, 60, 255)]
for i, name in enumerate(SMALL):
    FRAMES[name] = (i * 40, 200, 40, 40, SMALL_FILL[i])
PAGE = (640, 240)

# Plain pictures: name -> (w, h, fill, border).
PICTURES = {
    "award_touch.png": (100, 100, (0, 0, 0, 0), (0, 0, 0, 0)),
    "award_detail.png": (380, 130, (30, 25, 20, 230), (200, 170, 90, 255)),
    "top_label_bg.png": (180, 40, (20, 20, 20, 180), (200, 170, 90, 255)),
    "btn_add.png": (36, 36, (70, 150, 60, 255), (230, 220, 160, 255)),
    "vip_tag.png": (60, 30, (200, 150, 40, 255), (250, 230, 160, 255)),
}

# The reward count: a bitmap font of these characters, 14 x 20 each.
NUM_CHARS = "0123456789.wy/"
NUM_SIZE = (14, 20)
# The VIP level: a character map of the ten digits from "0", 16 x 24 each.
VIP_DIGIT = (16, 24)


def page_painter():
    boxes = list(FRAMES.values())

    def paint(x, y):
        for bx, by, bw, bh, fill in boxes:
            if bx <= x < bx + bw and by <= y < by + bh:
                return boxed(bw, bh, fill, (250, 250, 250, 255))(x - bx, y - by)
        return (0, 0, 0, 0)
    return paint


def plist():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '  <key>frames</key>', '  <dict>']
    for name, (x, y, w, h, _) in sorted(FRAMES.items()):
        lines += ['    <key>%s</key>' % name, '    <dict>',
                  '      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                  '      <key>offset</key><string>{0,0}</string>',
                  '      <key>rotated</key><false/>',
                  '      <key>sourceSize</key><string>{%d,%d}</string>' % (w, h), '    </dict>']
    lines += ['  </dict>', '  <key>metadata</key>', '  <dict>', '    <key>format</key><integer>2</integer>',
              '    <key>textureFileName</key><string>widgets.png</string>',
              '    <key>size</key><string>{%d,%d}</string>' % PAGE, '  </dict>', '</dict>', '</plist>', '']
    return "\n".join(lines)


def fnt():
    w, h = NUM_SIZE
    lines = ['info face="AwardNum" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
             'padding=0,0,0,0 spacing=1,1' % h,
             'common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0' % (h, h - 2, w * len(NUM_CHARS), h),
             'page id=0 file="award_num.png"', 'chars count=%d' % len(NUM_CHARS)]
    for i, c in enumerate(NUM_CHARS):
        lines.append('char id=%d x=%d y=0 width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15'
                     % (ord(c), i * w, w, h, w))
    return "\n".join(lines) + "\n"


def write(name, data):
    path = os.path.join(ROOT, OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def main():
    write("widgets.png", png(PAGE[0], PAGE[1], page_painter()))
    write("widgets.plist", plist())
    for name, (w, h, fill, border) in sorted(PICTURES.items()):
        write(name, png(w, h, boxed(w, h, fill, border)))
    nw, nh = NUM_SIZE
    write("award_num.png", png(nw * len(NUM_CHARS), nh, lambda x, y: boxed(nw, nh, (255, 255, 255, 255),
                                                                         (40, 40, 40, 255))(x % nw, y)))
    write("award_num.fnt", fnt())
    vw, vh = VIP_DIGIT
    write("vip_digits.png", png(vw * 10, vh, lambda x, y: boxed(vw, vh, (255, 230, 120, 255),
                                                                 (90, 60, 20, 255))(x % vw, y)))


if __name__ == "__main__":
    main()

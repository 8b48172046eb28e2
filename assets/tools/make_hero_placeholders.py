#!/usr/bin/env python3
"""Writes the placeholder pictures of the hero and equipment screens (hero
cards, the hero popup, the hero list and detail menu, equipment icons, the
equipment pop-up and the enhance menu) into assets/pic/hero/: one page of
sprite frames with its plist, packed on shelves, plus a few plain pictures;
and the plain one-bone effect skeletons of those screens into
assets/spine/ui/ (the unlock and show effects, which carry events, are
written by hand beside them, and the star-up's "jinjie_1" and "jinjie_2" are
animations of the shared "ui_effect" skeleton).

Flat colours with a border; only names and sizes matter. Run it after
changing a size and commit its output:

    python3 assets/tools/make_hero_placeholders.py

Standard library only. The output is stable (same input, same bytes).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qmpics import boxed, png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = "pic/hero"
PAGE_WIDTH = 1024

RARITY = [(150, 150, 150, 255), (80, 170, 80, 255), (70, 120, 220, 255),
          (160, 80, 200, 255), (230, 150, 40, 255), (220, 60, 60, 255)]
GOLD = (240, 200, 60, 255)
GREY = (90, 90, 90, 255)
RED = (220, 40, 40, 255)
BLUE = (60, 110, 200, 255)

# Sprite frames: name -> (w, h, fill).
FRAMES = {}
for r in range(6):
    FRAMES["c_h_%d.png" % r] = (120, 120, RARITY[r])            # prepare-menu card frames
for r in range(1, 6):
    FRAMES["cl_h_%d.png" % r] = (200, 280, RARITY[r])           # hero list card frames
for r in range(2, 6):
    FRAMES["ci_rare_light_%d.png" % r] = (120, 120, RARITY[r])
    FRAMES["ci_platform_%d.png" % r] = (200, 50, RARITY[r])
for name, fill in (("c_r.png", RARITY[1]), ("c_sr.png", RARITY[2]), ("c_ssr.png", RARITY[3]),
                   ("c_ur.png", RARITY[4])):
    FRAMES[name] = (64, 32, fill)
for name in ("c_icon_yinxiong_jin.png", "c_icon_yinxiong_zhong.png", "c_icon_yinxiong_yuan.png",
             "c_icon_yinxiong_wu.png", "c_icon_yinxiong_mo.png"):
    FRAMES[name] = (36, 36, BLUE)
FRAMES["c_info_star.png"] = (20, 20, GOLD)
FRAMES["ci_info_star.png"] = (22, 22, GOLD)
FRAMES["cl_star.png"] = (24, 24, GOLD)
FRAMES["c_level_bg.png"] = (50, 24, GREY)
FRAMES["c_red_point.png"] = (18, 18, RED)
FRAMES["cl_new.png"] = (40, 20, RED)
FRAMES["cl_in_team.png"] = (60, 24, (60, 160, 60, 255))
FRAMES["cl_icon_light.png"] = (200, 280, (255, 255, 255, 120))
FRAMES["cl_tab_on.png"] = (150, 60, GOLD)
FRAMES["cl_tab_off.png"] = (150, 60, GREY)
FRAMES["cl_fragbar.png"] = (180, 20, BLUE)
FRAMES["cl_fragbar_full.png"] = (180, 20, GOLD)
FRAMES["ci_fragbar.png"] = (260, 24, BLUE)
FRAMES["ci_fragbar_full.png"] = (260, 24, GOLD)
FRAMES["c_fragbar_bg.png"] = (260, 24, GREY)
for slot in ("weapon", "armor", "shoe", "trinket", "special"):
    FRAMES["e_equip_%s.png" % slot] = (90, 90, GREY)
    FRAMES["c_equip_%s.png" % slot] = (90, 90, BLUE)
FRAMES["ci_canflag.png"] = (30, 30, (60, 200, 60, 255))
FRAMES["ci_arrow.png"] = (20, 30, (60, 200, 60, 255))
FRAMES["ci_lv_bg.png"] = (50, 20, GREY)
FRAMES["ci_highlight.png"] = (110, 110, (255, 255, 160, 160))
FRAMES["ci_line.png"] = (360, 4, GREY)
FRAMES["e_btn_lock.png"] = (60, 60, GREY)
FRAMES["e_btn_unlock.png"] = (60, 60, GOLD)
FRAMES["e_select.png"] = (90, 90, (60, 200, 60, 160))
FRAMES["e_highlight.png"] = (100, 100, (255, 255, 160, 160))
FRAMES["e_lock_flag.png"] = (26, 26, RED)
FRAMES["e_magic_circle.png"] = (300, 300, (120, 80, 200, 120))
FRAMES["e_light.png"] = (16, 30, (255, 255, 255, 255))
FRAMES["c_coin.png"] = (30, 30, GOLD)
FRAMES["c_arrow.png"] = (30, 20, (60, 200, 60, 255))

# Plain pictures: name -> (w, h, fill, border).
PICTURES = {
    "panel_bg.png": (400, 300, (30, 25, 20, 230), (200, 170, 90, 255)),
    "bar_bg.png": (400, 24, (40, 40, 40, 255), (200, 170, 90, 255)),
    "bar_fill.png": (400, 24, (80, 170, 240, 255), (80, 170, 240, 255)),
    "bar_preview.png": (400, 24, (160, 230, 120, 255), (160, 230, 120, 255)),
    "touch.png": (100, 100, (0, 0, 0, 0), (0, 0, 0, 0)),
}


# Effect skeletons: (json, atlas) -> animation names, each a one-second pulse of one glow.
SKELETONS = {
    ("ui_fragbar.json", "ui_fragbar.atlas"): ["fragbar_1", "fragbar_2"],
    ("cl_upgrade.json", "cl.atlas"): ["cl_upgrade"],
    ("cl_skill.json", "cl.atlas"): ["cl_Skill"],
    ("eh_effect.json", "eh_effect.atlas"): ["eh_effect2", "eh_effect3"],
}


def skeleton(animations):
    pulse = {"bones": {"b_glow": {"scale": [{"time": 0, "x": 0.5, "y": 0.5}, {"time": 1.0, "x": 1, "y": 1}]}}}
    doc = {
        "skeleton": {"spine": "3.8.99", "width": 100, "height": 100},
        "bones": [{"name": "root"}, {"name": "b_glow", "parent": "root"}],
        "slots": [{"name": "glow", "bone": "b_glow", "attachment": "glow"}],
        "skins": [{"name": "default", "attachments": {"glow": {"glow": {"width": 100, "height": 100}}}}],
        "animations": {name: pulse for name in animations},
    }
    return json.dumps(doc, indent=1, sort_keys=True) + "\n"


def atlas(picture):
    return ("\n%s\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            "glow\n  rotate: false\n  xy: 0, 0\n  size: 64, 64\n  orig: 64, 64\n  offset: 0, 0\n  index: -1\n"
            % picture)


def pack():
    """Shelf packing in name order: (name -> (x, y, w, h, fill)), page size."""
    placed, x, y, shelf = {}, 0, 0, 0
    for name, (w, h, fill) in sorted(FRAMES.items()):
        if x + w > PAGE_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        placed[name] = (x, y, w, h, fill)
        x += w
        shelf = max(shelf, h)
    return placed, (PAGE_WIDTH, y + shelf)


def page_painter(placed):
    boxes = list(placed.values())

    def paint(px, py):
        for bx, by, bw, bh, fill in boxes:
            if bx <= px < bx + bw and by <= py < by + bh:
                return boxed(bw, bh, fill, (250, 250, 250, 255))(px - bx, py - by)
        return (0, 0, 0, 0)
    return paint


def plist(placed, page):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '  <key>frames</key>', '  <dict>']
    for name, (x, y, w, h, _) in sorted(placed.items()):
        lines += ['    <key>%s</key>' % name, '    <dict>',
                  '      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                  '      <key>offset</key><string>{0,0}</string>',
                  '      <key>rotated</key><false/>',
                  '      <key>sourceSize</key><string>{%d,%d}</string>' % (w, h), '    </dict>']
    lines += ['  </dict>', '  <key>metadata</key>', '  <dict>', '    <key>format</key><integer>2</integer>',
              '    <key>textureFileName</key><string>hero.png</string>',
              '    <key>size</key><string>{%d,%d}</string>' % page, '  </dict>', '</dict>', '</plist>', '']
    return "\n".join(lines)


def write(name, data, folder=OUT):
    path = os.path.join(ROOT, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def main():
    placed, page = pack()
    write("hero.png", png(page[0], page[1], page_painter(placed)))
    write("hero.plist", plist(placed, page))
    for name, (w, h, fill, border) in sorted(PICTURES.items()):
        write(name, png(w, h, boxed(w, h, fill, border)))
    for (json_file, atlas_file), animations in sorted(SKELETONS.items()):
        write(json_file, skeleton(animations), "spine/ui")
        write(atlas_file, atlas(atlas_file.replace(".atlas", ".png")), "spine/ui")


if __name__ == "__main__":
    main()

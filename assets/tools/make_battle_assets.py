#!/usr/bin/env python3
"""Writes the PvE battle's own assets: the wave maps of tile/group/, the
battle sprite sheet (ui/battle.plist), stage backgrounds, digit fonts, the aim
arrow, and the skeletons of the banners, hit effects and HUD pieces.

Pictures are flat placeholders; what matters to the game is their sizes, the
names the code looks up (frames, bones, slots, animations) and the lengths of
the animations, which set the pace of the banners and effects. Run it after a
change and commit its output:

    python3 assets/tools/make_battle_assets.py

Standard library only. The output is stable (same input, same bytes).
Backgrounds keep the game's ".jpg" names and hold PNG data: the picture loader
reads a file by its content, not its name.
"""

import json
import os

from make_sample_data import BOSS_STAGES
from qmpics import boxed_png as boxed, png_rows

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


# ---------------------------------------------------------------- files
def write(name, data):
    path = os.path.join(ROOT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


# ---------------------------------------------------------------- wave maps
# Every wave row of SD_StageWave names group_1 .. group_3 with places 1 and 2.
# Tiles are 40 points; the map is 23 columns (920 points of enemy area) by 10
# rows (400 points). Column 0 is the left edge of the enemy area, row 0 the top.
GROUP_W, GROUP_H = 23, 10
GROUPS = {
    # name: (map properties, {(column, row): tile gid}); columns 13 to 16 stand
    # right of the first enemy-area line (walking and ranged enemies come in
    # from there) and inside the second one, within reach of the middle and
    # far heroes, so that enemies which never walk (plants) can be fought.
    "group_1": ({"afterTime": ("float", "4")},
                {(13, 2): 1, (15, 5): 1, (16, 8): 2}),
    "group_2": ({"afterTime": ("float", "5")},
                {(13, 1): 1, (14, 4): 2, (16, 7): 1, (15, 3): 2}),
    "group_3": ({"afterTime": ("float", "6")},
                {(13, 2): 1, (14, 6): 2, (15, 4): 1, (16, 8): 2}),
}
GROUP_TILES = [("placeId", 1), ("placeId", 2)]

# The boss maps of the chapters' last stages (make_sample_data.BOSS_STAGES
# names them and their bosses): the boss on place 3 in the middle of the
# second line, the wave's two enemies (places 1 and 2) in front of it. The
# map names its boss by enemy id, so each boss has its own map.
BOSS_TILES = [("placeId", 1), ("placeId", 2), ("placeId", 3)]
for _tmx, _boss in BOSS_STAGES.values():
    GROUPS[_tmx] = ({"afterTime": ("float", "6"), "hasBoss": ("bool", "true"), "bossId": ("int", str(_boss))},
                    {(13, 2): 1, (13, 8): 2, (15, 5): 3}, BOSS_TILES)


def group_map(props, tiles, tileset=GROUP_TILES):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<map version="1.0" orientation="orthogonal" width="%d" height="%d" tilewidth="40" tileheight="40">'
             % (GROUP_W, GROUP_H), ' <properties>']
    for name, (kind, value) in sorted(props.items()):
        lines.append('  <property name="%s" type="%s" value="%s"/>' % (name, kind, value))
    lines += [' </properties>',
              ' <tileset firstgid="1" name="marks" tilewidth="40" tileheight="40" tilecount="%d" columns="%d">'
              % (len(tileset), len(tileset)),
              '  <image source="marks.png" width="%d" height="40"/>' % (40 * len(tileset))]
    for i, (key, value) in enumerate(tileset):
        lines.append('  <tile id="%d"><properties><property name="%s" type="int" value="%d"/></properties></tile>'
                     % (i, key, value))
    lines += [' </tileset>', ' <layer name="layer" width="%d" height="%d">' % (GROUP_W, GROUP_H),
              '  <data encoding="csv">']
    rows = []
    for r in range(GROUP_H):
        rows.append(",".join(str(tiles.get((c, r), 0)) for c in range(GROUP_W)))
    lines.append(",\n".join(rows))
    lines += ['  </data>', ' </layer>', '</map>', '']
    return "\n".join(lines)


# ---------------------------------------------------------------- sprite sheet
# name: (width, height, fill)
FRAMES = {
    "g_white_shade.png": (120, 120, (255, 255, 255, 160)),
    "g_energyUnit_empty.png": (24, 36, (40, 40, 60, 255)),
    "g_energyIcon.png": (48, 72, (80, 200, 255, 255)),
    "ge_star.png": (90, 90, (255, 210, 40, 255)),
    "g_setting_block.png": (40, 40, (240, 240, 240, 255)),
    "g_skill_bg.png": (130, 130, (50, 50, 70, 255)),
    "g_wave_bg.png": (160, 44, (30, 30, 30, 200)),
    "g_auto_on.png": (60, 30, (80, 220, 80, 255)),
    "g_auto_off.png": (60, 30, (120, 120, 120, 255)),
    "g_panel.png": (64, 64, (20, 20, 30, 180)),
    "g_skill_highlight.png": (130, 130, (255, 240, 150, 120)),
    "g_cost_bg.png": (36, 36, (40, 120, 220, 255)),
    "g_exp_bar.png": (454, 18, (90, 200, 255, 255)),
    "g_exp_bar_bg.png": (460, 24, (30, 30, 40, 255)),
    "g_hp_bar.png": (300, 18, (230, 70, 60, 255)),
    "g_bar_light.png": (20, 30, (255, 255, 255, 220)),
    "g_red_point.png": (20, 20, (230, 30, 30, 255)),
    "g_lose.png": (300, 120, (120, 40, 40, 255)),
    "g_win.png": (300, 120, (200, 160, 40, 255)),
    "g_setting_track.png": (100, 44, (60, 60, 60, 255)),
    "txt_dijiguan.png": (160, 40, (230, 220, 180, 255)),
    "txt_jinqianfuben.png": (200, 40, (250, 210, 80, 255)),
    "txt_jingyanfuben.png": (200, 40, (150, 220, 120, 255)),
}
for i in range(1, 6):
    FRAMES["txt_grid_lock_%d.png" % i] = (100, 24, (120, 120, 120, 255))
    FRAMES["g_hero_info_frame_%d.png" % i] = (60, 26, (40 + 40 * i, 60, 200 - 30 * i, 255))


def sheet():
    """Frames packed left to right in rows of at most 512 points."""
    places, x, y, row_h = {}, 0, 0, 0
    for name in sorted(FRAMES):
        w, h, _ = FRAMES[name]
        if x + w > 512:
            x, y, row_h = 0, y + row_h, 0
        places[name] = (x, y, w, h)
        x += w
        row_h = max(row_h, h)
    width, height = 512, y + row_h

    def row(py):
        out = bytearray(bytes(4) * width)
        for name, (fx, fy, w, h) in places.items():
            if fy <= py < fy + h:
                fill = FRAMES[name][2]
                edge = py in (fy, fy + h - 1)
                for px in range(fx, fx + w):
                    colour = (250, 250, 250, 255) if edge or px in (fx, fx + w - 1) else fill
                    out[4 * px:4 * px + 4] = bytes(colour)
        return bytes(out)

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '  <key>frames</key>', '  <dict>']
    for name in sorted(places):
        fx, fy, w, h = places[name]
        lines += ['    <key>%s</key>' % name, '    <dict>',
                  '      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>' % (fx, fy, w, h),
                  '      <key>offset</key><string>{0,0}</string>',
                  '      <key>rotated</key><false/>',
                  '      <key>sourceSize</key><string>{%d,%d}</string>' % (w, h), '    </dict>']
    lines += ['  </dict>', '  <key>metadata</key>', '  <dict>', '    <key>format</key><integer>2</integer>',
              '    <key>textureFileName</key><string>battle.png</string>',
              '    <key>size</key><string>{%d,%d}</string>' % (width, height), '  </dict>', '</dict>', '</plist>', '']
    return png_rows(width, height, row), "\n".join(lines)


# ---------------------------------------------------------------- skeletons
# name: {"bones": [(bone, parent, x, y)], "slots": [(slot, bone, w, h)],
#        "animations": {name: (seconds, [(time, event)], {bone: [(time, x, y)]}, {slot: [(time, rgba)]})}}
def anim(seconds, events=(), moves=None, colours=None):
    return (seconds, list(events), moves or {}, colours or {})


SKELETONS = {
    "spine/ui/ui_rangeline": {"slots": [("line", "root", 8, 420)], "animations": {"ui_denguang": anim(1.0)}},
    "spine/ui/ui_kaishi": {"slots": [("banner", "root", 600, 160)],
                           "animations": {"ui_kaishi": anim(1.5), "ui_kaishi2": anim(1.5)}},
    # The boss banner's skeleton also carries the wave banner: "dijibo" moves
    # bone5 (where the wave number stands) and fades the slot "dijibo/guanka_a3".
    "spine/ui/shoulinglaixi": {
        "bones": [("bone5", "root", 0, 0)],
        "slots": [("banner", "root", 640, 180), ("dijibo/guanka_a3", "bone5", 60, 60)],
        "animations": {
            "shoulinglaixi": anim(2.0),
            "dijibo": anim(1.5, moves={"bone5": [(0, -40, 0), (0.3, 30, 0), (1.5, 30, 0)]},
                           colours={"dijibo/guanka_a3": [(0, "ffffff00"), (0.3, "ffffffff"), (1.2, "ffffffff"),
                                                         (1.5, "ffffff00")]}),
        }},
    # The arena and tower start: the two sides' names and powers ride on
    # "xinxi1" (the player, coming in from the left) and "xinxi2" (the opponent).
    "spine/ui/ui_pvpstart": {
        "bones": [("xinxi1", "root", -300, 0), ("xinxi2", "root", 300, 0)],
        "slots": [("vs", "root", 200, 200), ("side1", "xinxi1", 360, 120), ("side2", "xinxi2", 360, 120)],
        "animations": {"pvpstart": anim(2.0, moves={"xinxi1": [(0, -900, 0), (0.4, -300, 0), (2.0, -300, 0)],
                                                    "xinxi2": [(0, 900, 0), (0.4, 300, 0), (2.0, 300, 0)]})}},
    # The arena result's title: the win or loss plays once, then its loop.
    "spine/ui/jiesuan": {"slots": [("title", "root", 520, 200)],
                         "animations": {"shangli1": anim(1.0), "shangli2": anim(1.2),
                                        "shibai1": anim(1.0), "shibai2": anim(1.2)}},
    "spine/ui/prop_effect": {"slots": [("coin", "root", 40, 40)], "animations": {"jinbi": anim(0.5)}},
    "spine/ui/ui_effect": {
        "bones": [("zifu", "root", 0, 120)],
        "slots": [("glow", "root", 120, 120), ("title", "zifu", 200, 60)],
        "animations": {"xuli": anim(0.6), "jinbi_1": anim(0.4), "jinbi_2": anim(0.4),
                       "jiaoseshengji_1": anim(1.0, moves={"zifu": [(0, 0, 60), (1.0, 0, 120)]}),
                       "jiaoseshengji_2": anim(1.0)}},
    "spine/ui/ui_energybar": {"slots": [("flash", "root", 285, 40)],
                              "animations": {"eb_nengliang": anim(0.4), "eb_nengliang2": anim(0.6)}},
    "spine/ui/heroGrid": {"slots": [("grid", "root", 126, 109)],
                          "animations": {"normal": anim(0.2), "lock": anim(0.2), "empty": anim(1.0),
                                         "light": anim(0.2), "unlock": anim(0.5)}},
    "spine/effect/hit": {"slots": [("spark", "root", 80, 80)],
                         "animations": dict({"hit_%d" % i: anim(0.3) for i in range(1, 5)}, hit_ship=anim(0.3))},
    "spine/effect/aoe_7": {"slots": [("ring", "root", 128, 128)], "animations": {"aoe_7": anim(1.0)}},
    # The healing flash the support skills put on the healed unit.
    "spine/effect/aoe_5": {"slots": [("glow", "root", 100, 140)], "animations": {"aoe_5": anim(0.6)}},
}


def skeleton_json(name, spec):
    bones = [{"name": "root"}]
    for bone, parent, x, y in spec.get("bones", []):
        bones.append({"name": bone, "parent": parent, "x": x, "y": y})
    slots, attachments = [], {}
    for slot, bone, w, h in spec["slots"]:
        region = slot.replace("/", "_")
        slots.append({"name": slot, "bone": bone, "attachment": region})
        attachments[slot] = {region: {"width": w, "height": h}}
    events = {}
    animations = {}
    for aname, (seconds, evs, moves, colours) in sorted(spec["animations"].items()):
        a = {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": seconds, "angle": 0}]}}}
        for bone, keys in moves.items():
            a["bones"][bone] = {"translate": [{"time": t, "x": x, "y": y} for t, x, y in keys]}
        if colours:
            a["slots"] = {slot: {"color": [{"time": t, "color": c} for t, c in keys]}
                          for slot, keys in colours.items()}
        if evs:
            a["events"] = [{"time": t, "name": e} for t, e in evs]
            for _, e in evs:
                events[e] = {}
        animations[aname] = a
    doc = {"skeleton": {"spine": "3.8.99", "width": 0, "height": 0}, "bones": bones, "slots": slots,
           "skins": [{"name": "default", "attachments": attachments}], "animations": animations}
    if events:
        doc["events"] = events
    base = os.path.basename(name)
    atlas = ["", base + ".png", "size: 64,64", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for slot, _, w, h in spec["slots"]:
        atlas += [slot.replace("/", "_"), "  rotate: false", "  xy: 0, 0", "  size: 64, 64", "  orig: 64, 64",
                  "  offset: 0, 0", "  index: -1"]
    return json.dumps(doc, indent=1, sort_keys=True) + "\n", "\n".join(atlas) + "\n"


# ---------------------------------------------------------------- fonts and pictures
# Character maps: glyph size and the characters from the first one.
CHAR_MAPS = {
    "fonts/n1.png": (23, 31, "./0123456789", (255, 90, 40, 255)),
    "fonts/n2.png": (23, 31, "./0123456789", (80, 230, 90, 255)),
    "fonts/n3.png": (23, 31, "./0123456789", (255, 255, 255, 255)),
    "fonts/n9.png": (18, 25, "0123456789", (255, 230, 120, 255)),
}
PICTURES = {
    "fonts/n4.png": (80, 31, (200, 200, 255, 255)),  # the dodge word
    "pic/ui/select_arrow.png": (60, 65, (255, 240, 120, 200)),
    "pic/level/level_1.jpg": (1280, 720, (70, 110, 60, 255)),
    "pic/level/level_2.jpg": (1280, 720, (150, 120, 70, 255)),
    "pic/level/dungeon_1.jpg": (1280, 720, (90, 70, 110, 255)),
    "pic/level/dungeon_2.jpg": (1280, 720, (60, 90, 120, 255)),
    "pic/pvp/pvp_bg.jpg": (1280, 720, (110, 70, 70, 255)),
}


# Skeletons that other screens also animate: their file is kept and this
# script only adds the bones, slots and animations the battle needs.
SHARED = {"spine/ui/ui_effect"}


def merge_into(name, spec):
    path = os.path.join(ROOT, name + ".json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    ours = json.loads(skeleton_json(name, spec)[0])
    have = {b["name"] for b in doc["bones"]}
    doc["bones"] += [b for b in ours["bones"] if b["name"] not in have]
    have = {s["name"] for s in doc["slots"]}
    new_slots = [s for s in ours["slots"] if s["name"] not in have]
    doc["slots"] += new_slots
    attachments = doc["skins"][0]["attachments"]
    for slot in new_slots:
        attachments[slot["name"]] = ours["skins"][0]["attachments"][slot["name"]]
    for aname, a in ours["animations"].items():
        doc["animations"].setdefault(aname, a)
    write(name + ".json", json.dumps(doc, indent=1, sort_keys=True) + "\n")
    atlas_path = os.path.join(ROOT, name + ".atlas")
    with open(atlas_path, encoding="utf-8") as f:
        atlas = f.read().rstrip("\n").split("\n")
    for slot in new_slots:
        region = slot["attachment"]
        if region not in atlas:
            atlas += [region, "  rotate: false", "  xy: 0, 0", "  size: 16, 16", "  orig: 16, 16",
                      "  offset: 0, 0", "  index: -1"]
    write(name + ".atlas", "\n".join(atlas) + "\n")


def main():
    for name, (props, tiles, *tileset) in GROUPS.items():
        write("tile/group/%s.tmx" % name, group_map(props, tiles, *tileset))
    page, plist = sheet()
    write("ui/battle.png", page)
    write("ui/battle.plist", plist)
    for name, spec in sorted(SKELETONS.items()):
        if name in SHARED and os.path.exists(os.path.join(ROOT, name + ".json")):
            merge_into(name, spec)
            continue
        text, atlas = skeleton_json(name, spec)
        write(name + ".json", text)
        write(name + ".atlas", atlas)
        write(name + ".png", boxed(64, 64, (255, 255, 255, 180)))
    for name, (w, h, chars, fill) in sorted(CHAR_MAPS.items()):
        write(name, boxed(w * len(chars), h, fill))
    for name, (w, h, fill) in sorted(PICTURES.items()):
        write(name, boxed(w, h, fill))
    # Portraits of the battle's heroes and enemies (skill buttons, boss bar).
    for table, fill in (("SD_Hero.json", (90, 140, 220, 255)), ("SD_Enemy.json", (200, 90, 90, 255))):
        with open(os.path.join(ROOT, "data", table), encoding="utf-8") as f:
            for row in json.load(f):
                write("pic/icon/icon_%d.png" % row["id"], boxed(64, 64, fill))


if __name__ == "__main__":
    main()

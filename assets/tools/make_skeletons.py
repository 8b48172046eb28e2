#!/usr/bin/env python3
"""Writes the battle's skeleton files into assets/spine/ (and the unit HP bar's pictures into assets/pic/ui/): roles, the ship, bullets, area
effects, buff and one-shot effects. Our own minimal skeletons: one box slot on a few bones,
a rotation key per animation (which fixes its length) and the events the battle listens to.
Run it after changing the lists and commit its output:

    python3 assets/tools/make_skeletons.py

Standard library only. The output is stable (same input, same bytes).

What the battle code looks up, and where it is made here:
  roles     "idle", "birth", "atk" (event "e_atk"), "death", "move", "skill1"/"skill2"/"skill"
            (event "e_skill"), the beetle's "d1", "d2", "move2", the portal's "chanting", "tran"
            (event "e_tran"), "portal_born_1", "portal_born_2"; bones "b_fire", "b_body",
            "b_head", "b_portal"
  ship      "changjing1" .. "changjing3", "hudun_display", "hudun_hide"
  bullets   "bullet_1" .. "bullet_10" on spine/bullet/bullet.json
  aoes      "aoe" (events "e_aoe"), and "start"/"end" on the looping ones
  effects   buff.json: "buff_2" .. "buff_22", "aoe_10"; spe.json: "spe_1_1" .. "spe_1_5";
            flashEffect.json: "flashEffect"
(The hit effects the battle scene plays, spine/effect/hit.json, come with the scene's assets.)
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qmpics import png_rows  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "spine")


def animation(seconds, events=()):
    """One rotation key pair (the length) and the events at their times."""
    a = {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": seconds, "angle": 0}]}}}
    if events:
        a["events"] = [{"time": t, "name": n} for (t, n) in events]
    return a


def skeleton(width, height, bones, animations):
    names = sorted({n for a in animations.values() for n in (e["name"] for e in a.get("events", []))})
    data = {
        "skeleton": {"spine": "3.8.99", "width": width, "height": height},
        "bones": [{"name": "root"}] + [{"name": n, "parent": "root", "x": x, "y": y} for (n, x, y) in bones],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
        "skins": [{"name": "default",
                   "attachments": {"body": {"body": {"x": 0, "y": height / 2, "width": width, "height": height}}}}],
        "events": {n: {} for n in names},
        "animations": animations,
    }
    return json.dumps(data, sort_keys=True, indent=1) + "\n"


def atlas(png, width, height):
    return (f"\n{png}\nsize: {width},{height}\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            f"body\n  rotate: false\n  xy: 0, 0\n  size: {width}, {height}\n  orig: {width}, {height}\n"
            f"  offset: 0, 0\n  index: -1\n")


def png(width, height, rgba):
    """A flat-coloured picture."""
    return png_rows(width, height, lambda y: bytes(rgba) * width)


def write(folder, name, width, height, bones, animations, colour):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name + ".json"), "w", newline="\n") as f:
        f.write(skeleton(width, height, bones, animations))
    with open(os.path.join(path, name + ".atlas"), "w", newline="\n") as f:
        f.write(atlas(name + ".png", width, height))
    with open(os.path.join(path, name + ".png"), "wb") as f:
        f.write(png(8, 8, colour))


# ---------------------------------------------------------------- roles
# Lengths chosen so a battle plays sensibly: attacks land at 0.3 s and end at 0.6 s (inside
# every attack interval of the tables), births and deaths take half a second.
ROLE_ANIMATIONS = {
    "idle": animation(1.0),
    "birth": animation(0.5),
    "atk": animation(0.6, [(0.3, "e_atk")]),
    "death": animation(0.6),
    "move": animation(0.8),
    "skill1": animation(1.2, [(0.6, "e_skill")]),
    "skill2": animation(0.8, [(0.4, "e_skill")]),
    "skill": animation(0.8, [(0.4, "e_skill")]),
    "d1": animation(0.5),
    "d2": animation(0.5),
    "move2": animation(0.8),
    "chanting": animation(1.0),
    "tran": animation(0.8, [(0.4, "e_tran")]),
    "portal_born_1": animation(1.0),
    "portal_born_2": animation(0.5),
}

HEROES = [("hero_%02d" % i, (80 + 20 * i) % 256) for i in range(1, 9)]
ENEMIES = [("enemy_%02d" % i, (40 * i) % 256) for i in range(1, 7)]


def role_bones(width, height):
    return [("b_fire", width * 0.5, height * 0.65), ("b_body", 0, height * 0.5), ("b_head", 0, height),
            ("b_portal", -width, 0)]


for name, shade in HEROES:
    write("role", name, 80, 120, role_bones(80, 120), ROLE_ANIMATIONS, (shade, 160, 220, 255))
for name, shade in ENEMIES:
    write("role", name, 80, 110, role_bones(80, 110), ROLE_ANIMATIONS, (220, shade, 80, 255))

# The ship: its damage looks on track 0, its shield on track 1.
write("role", "10000", 360, 720, [("b_body", 0, 360)], {
    "changjing1": animation(1.0),
    "changjing2": animation(1.0),
    "changjing3": animation(1.0),
    "hudun_display": animation(1.0),
    "hudun_hide": animation(0.5),
}, (120, 120, 140, 255))

# ---------------------------------------------------------------- bullets
write("bullet", "bullet", 32, 16, [], {"bullet_%d" % i: animation(0.5) for i in range(1, 11)}, (255, 230, 90, 255))

# ---------------------------------------------------------------- area effects
# Odd ones strike once (two strikes for aoe_3); even ones have a start and an end for looping use.
for i in range(1, 9):
    strikes = [(0.2, "e_aoe"), (0.5, "e_aoe")] if i == 3 else [(0.2, "e_aoe")]
    anims = {"aoe": animation(0.6, strikes)}
    if i % 2 == 0:
        anims["start"] = animation(0.3)
        anims["end"] = animation(0.3)
    write("aoe", "aoe_%d" % i, 200, 120, [], anims, (255, 120, 40, 180))

# ---------------------------------------------------------------- effects
buff = {"buff_%d" % i: animation(0.8) for i in range(2, 23)}
buff["aoe_10"] = animation(0.8)
write("effect", "buff", 80, 80, [], buff, (120, 255, 160, 200))
write("effect", "spe", 120, 120, [], {"spe_1_%d" % i: animation(0.5 + 0.1 * i) for i in range(1, 6)},
      (255, 255, 255, 200))
write("effect", "flashEffect", 100, 100, [], {"flashEffect": animation(0.5)}, (255, 255, 255, 255))

# ---------------------------------------------------------------- unit HP bars
# The bar's frame and fill and the six buff icons (pic/ui), flat placeholders.
PIC = os.path.join(ROOT, "..", "pic", "ui")
os.makedirs(PIC, exist_ok=True)
for name, size, colour in [("kuang", (9, 7), (30, 30, 30, 255)), ("hpBar", (6, 6), (60, 220, 60, 255))] + [
        ("buff_icon_%d" % i, (22, 22), (80 + 25 * i, 200 - 20 * i, 120, 255)) for i in range(1, 7)]:
    with open(os.path.join(PIC, name + ".png"), "wb") as f:
        f.write(png(size[0], size[1], colour))

#!/usr/bin/env python3
"""Writes the placeholder pictures of rewards that the award icons, the stage
dialog's drops and the result dialog show (pic/icon/): experience, the three
currencies, both kinds of power, the sweep ticket, each hero's fragment
("fragIcon_<hero id>.png") and each equipment ("icon_<equipment id>.png").

Flat colours with a border, one colour per kind; only their names and sizes
matter. Run it after adding heroes or equipment and commit its output:

    python3 assets/tools/make_award_icons.py

Standard library only. The output is stable (same input, same bytes).
"""

import json
import os

from qmpics import boxed_png as boxed

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

FIXED = {
    "icon_exp.png": (120, 200, 90, 255),
    "icon_coin.png": (240, 200, 60, 255),
    "icon_gem.png": (90, 200, 240, 255),
    "icon_honor.png": (200, 120, 240, 255),
    "icon_power_story.png": (90, 220, 140, 255),
    "icon_power_pvp.png": (220, 120, 90, 255),
    "icon_ticket.png": (230, 230, 230, 255),
}


def write(name, data):
    path = os.path.join(ROOT, "pic", "icon", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rows(table):
    with open(os.path.join(ROOT, "data", table), encoding="utf-8") as f:
        return json.load(f)


def main():
    for name, fill in sorted(FIXED.items()):
        write(name, boxed(64, 64, fill))
    for row in rows("SD_Hero.json"):
        write("fragIcon_%d.png" % row["id"], boxed(64, 64, (150, 170, 230, 255)))
    for row in rows("SD_Equip.json"):
        write("icon_%d.png" % row["id"], boxed(64, 64, (170, 150, 120, 255)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the placeholder pictures of the road to the main menu (start
picture, progress bar, server and login panels, the click mark, the tutorial
overlay) into assets/.

Flat colours with a border, as the other placeholder tools write them; only
their sizes matter. The start picture keeps the file name the game asks for
("jkyxzg.jpg") and holds PNG bytes: the picture reader goes by the contents,
not the extension. Run it after changing a size and commit its output:

    python3 assets/tools/make_road_placeholders.py

Standard library only. The output is stable (same input, same bytes).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_skeletons  # noqa: E402
from make_ui_placeholders import ROOT, png  # noqa: E402

# The main menu's skeleton (one looping animation per building, side button and
# piece of scenery) and the tutorial's pointing hand, under spine/ui/.
MAIN_MENU_ANIMATIONS = [
    "paihang", "zhaohuan", "shangran", "zhan", "chenbao", "jinjicheng", "ta",
    "zhandou", "renwu", "renwu2", "yingxong", "yingxong2", "beibao", "chengjiu", "xingshou", "shouchong",
    "qiandao", "chongzhi", "yueka", "guangdian", "yg", "qiqou",
]

# name: (width, height, fill RGBA, border RGBA)
PICTURES = {
    "jkyxzg.jpg": (1280, 720, (235, 230, 215, 255), (120, 100, 70, 255)),
    "pic/road/bg_server.png": (1280, 720, (40, 55, 80, 255), (20, 30, 45, 255)),
    "pic/road/bar_bottom.png": (800, 40, (30, 30, 30, 255), (200, 170, 90, 255)),
    "pic/road/bar_fill.png": (780, 24, (90, 200, 90, 255), (60, 150, 60, 255)),
    "pic/road/panel.png": (900, 560, (60, 45, 30, 240), (200, 170, 90, 255)),
    "pic/road/field.png": (360, 56, (240, 235, 220, 255), (120, 100, 70, 255)),
    "pic/road/row.png": (298, 81, (80, 70, 55, 255), (200, 170, 90, 255)),
    "pic/road/row_short.png": (298, 65, (80, 70, 55, 255), (200, 170, 90, 255)),
    "pic/road/zone.png": (142, 80, (70, 60, 50, 255), (160, 140, 90, 255)),
    "pic/road/zone_select.png": (142, 80, (200, 170, 90, 160), (255, 230, 150, 255)),
    "pic/road/zone_div.png": (120, 4, (160, 140, 90, 255), (160, 140, 90, 255)),
    "pic/road/state_1.png": (24, 24, (90, 200, 90, 255), (40, 80, 40, 255)),
    "pic/road/state_2.png": (24, 24, (230, 160, 40, 255), (90, 60, 20, 255)),
    "pic/road/state_3.png": (24, 24, (200, 60, 50, 255), (80, 20, 20, 255)),
    "pic/road/new_server.png": (40, 24, (220, 60, 60, 255), (255, 255, 255, 255)),
    "pic/road/user_flag.png": (24, 24, (90, 160, 230, 255), (30, 60, 100, 255)),
    "pic/road/spinner.png": (64, 64, (0, 0, 0, 0), (240, 240, 240, 255)),
    "pic/ui/c_click.png": (64, 64, (255, 255, 255, 90), (255, 255, 255, 200)),
    "pic/ui/dhm.png": (80, 80, (200, 80, 60, 255), (255, 220, 150, 255)),
    "pic/guidePic/guide_head.png": (400, 180, (250, 245, 230, 230), (120, 100, 70, 255)),
}


def main():
    make_skeletons.write("ui", "MainScene", 120, 120, [],
                         {name: make_skeletons.animation(2.0) for name in MAIN_MENU_ANIMATIONS}, (200, 170, 90, 255))
    make_skeletons.write("ui", "hand", 60, 60, [], {"hand": make_skeletons.animation(1.0)}, (255, 255, 255, 255))
    for name, (w, h, fill, border) in sorted(PICTURES.items()):
        path = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png(w, h, fill, border))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the placeholder pictures of the shared UI (dialog, toast, loading
circle, award list) into assets/pic/ui/.

The pictures are flat colours with a border; only their sizes matter, since
the code places labels and buttons in picture coordinates. Run it after
changing a size and commit its output:

    python3 assets/tools/make_ui_placeholders.py

Standard library only. The output is stable (same input, same bytes).
"""

import os

from qmpics import boxed_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# name: (width, height, fill RGBA, border RGBA)
PICTURES = {
    # The toast holds its label at (318, 30): the picture's centre.
    "pic/ui/toast.png": (636, 60, (20, 20, 20, 200), (200, 170, 90, 255)),
    "pic/ui/loading.png": (96, 96, (0, 0, 0, 0), (240, 240, 240, 255)),
    # The confirm dialog's panel and inner frame at their layout sizes.
    "pic/ui/dialog_panel.png": (500, 370, (60, 45, 30, 255), (200, 170, 90, 255)),
    "pic/ui/dialog_frame.png": (420, 210, (90, 70, 50, 255), (150, 120, 70, 255)),
    "pic/ui/btn_normal.png": (180, 70, (70, 120, 60, 255), (230, 220, 160, 255)),
    "pic/ui/btn_pressed.png": (180, 70, (50, 90, 40, 255), (230, 220, 160, 255)),
    "pic/ui/btn_disabled.png": (180, 70, (90, 90, 90, 255), (160, 160, 160, 255)),
}


def png(width, height, fill, border):
    return boxed_png(width, height, fill, border)


def main():
    for name, (w, h, fill, border) in sorted(PICTURES.items()):
        path = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png(w, h, fill, border))


if __name__ == "__main__":
    main()

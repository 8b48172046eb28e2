#!/usr/bin/env python3
"""Writes the placeholder particle effects the menu screens name into
assets/particle/ (a plist in the engine's gravity-mode form and its texture),
and the menu screens' animated background skeleton spine/ui/ui_scene_bg.* with
its looping "main" animation (QMBackgroudLayer).

Only what the game relies on matters: a readable file, a texture, an endless
emitter for the background stars and short bursts for the others. Run it after
changing the list and commit its output:

    python3 assets/tools/make_particle_placeholders.py

Standard library only. The output is stable (same input, same bytes).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_skeletons  # noqa: E402
from qmpics import ROOT, write_png  # noqa: E402

# name: (duration (-1 endless), particles, life, speed, size, (r, g, b) start colour)
EFFECTS = {
    "bg_star": (-1, 60, 4.0, 20, 6, (1.0, 1.0, 0.85)),
    "heroShow": (0.6, 80, 0.8, 180, 14, (1.0, 0.85, 0.3)),
    "rare_particle": (-1, 40, 1.5, 60, 10, (0.7, 0.5, 1.0)),
    "e_material_light": (0.5, 50, 0.6, 140, 12, (0.5, 0.9, 1.0)),
}


def plist(duration, count, life, speed, size, colour):
    values = [
        ("duration", "real", duration),
        ("maxParticles", "integer", count),
        ("particleLifespan", "real", life),
        ("particleLifespanVariance", "real", life / 4),
        ("angle", "real", 90),
        ("angleVariance", "real", 180),
        ("speed", "real", speed),
        ("speedVariance", "real", speed / 3),
        ("sourcePositionVariancex", "real", 300 if duration < 0 else 20),
        ("sourcePositionVariancey", "real", 200 if duration < 0 else 20),
        ("startParticleSize", "real", size),
        ("finishParticleSize", "real", size / 2),
        ("startColorRed", "real", colour[0]),
        ("startColorGreen", "real", colour[1]),
        ("startColorBlue", "real", colour[2]),
        ("startColorAlpha", "real", 1),
        ("finishColorRed", "real", colour[0]),
        ("finishColorGreen", "real", colour[1]),
        ("finishColorBlue", "real", colour[2]),
        ("finishColorAlpha", "real", 0),
    ]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, kind, value in values:
        lines.append("  <key>%s</key><%s>%s</%s>" % (key, kind, ("%g" % value), kind))
    lines.append("  <key>textureFileName</key><string>particle_dot.png</string>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def main():
    write_png("particle/particle_dot.png", 16, 16, (255, 255, 255, 255), (255, 255, 255, 128))
    for name, spec in sorted(EFFECTS.items()):
        path = os.path.join(ROOT, "particle", name + ".plist")
        with open(path, "w", newline="\n") as f:
            f.write(plist(*spec))
    make_skeletons.write("ui", "ui_scene_bg", 1280, 720, [], {"main": make_skeletons.animation(8.0)},
                         (40, 50, 80, 255))


if __name__ == "__main__":
    main()

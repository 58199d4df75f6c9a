#!/usr/bin/env python3
"""Draws the talent window's own sprites into resources/Arts/ui: the frame of a talent's place (talentFrame for
the chosen talent, talentFrame_1 for the others), the ring around its picture (iconFrame, iconFrame_1) and the
frame of a talent row (talentLevelFrame while the row is available, talentLevelFrame_1 before). The chosen and
available looks are warm and bright, the others grey. Drawn at the size the window shows them, with the card
art's helpers (standard library only):
    python3 scripts/talent_art.py [resources folder]
"""
import os
import sys

from card_art import render, rounded_box, write_png

GOLD = (1, 0.8, 0.32, 1)
ACCENT = (0.95, 0.62, 0.2, 1)
GREY = (0.42, 0.42, 0.48, 1)
DARK_GREY = (0.28, 0.28, 0.33, 1)


def panel(width, height, radius, border, edge, fill):
    """A rounded panel: `border` pixels of `edge` around `fill` (None: see-through inside)."""

    def shade(x, y):
        d = rounded_box(x, y, 0, 0, width, height, radius)
        if d > 0:
            return None
        return edge if d > -border else fill

    return render(width, height, shade)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    ui = os.path.join(root, "Arts", "ui")
    sprites = {
        "talentFrame": panel(198, 78, 12, 4, GOLD, (0.24, 0.18, 0.1, 0.96)),
        "talentFrame_1": panel(198, 78, 12, 2, GREY, (0.13, 0.13, 0.17, 0.92)),
        "iconFrame": panel(62, 62, 10, 4, GOLD, None),
        "iconFrame_1": panel(62, 62, 10, 2, GREY, None),
        "talentLevelFrame": panel(1340, 90, 14, 3, ACCENT, (0.17, 0.16, 0.22, 0.92)),
        "talentLevelFrame_1": panel(1340, 90, 14, 2, DARK_GREY, (0.08, 0.08, 0.1, 0.92)),
    }
    for name, pixels in sprites.items():
        write_png(os.path.join(ui, name + ".png"), len(pixels[0]), len(pixels), pixels)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the card views' own sprites into resources/Arts: the grade frames (card1..card3, with "_1" for small
views), the star badges of the shop tiers (star0..star6), the collection window's star-tier filters
(ui/star1_Button..ui/star6_Button, "_1" when off), the cooldown badges (card1_CD..card3_CD) and the art
of a card that has none (cards/Deleted, cards/Deleted_1).

The frames are white and grey so that the game tints them with the tier's colour; the badges keep their own
colours. Only the standard library is used (PNG written with zlib), so the art can be drawn again anywhere:
    python3 scripts/card_art.py [resources folder]
"""
import math
import os
import struct
import sys
import zlib

SAMPLES = 3  # per axis, for smooth edges


def write_png(path, width, height, pixels):
    """pixels: a list of rows of (r, g, b, a) tuples, 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rounded_box(x, y, x0, y0, x1, y1, r):
    """Signed distance from (x, y) to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0), max(dy, 0))
    return outside + min(max(dx, dy), 0) - r


def star(x, y, cx, cy, outer, inner):
    """True inside a five-pointed star centred on (cx, cy), its first point up."""
    angle = math.atan2(x - cx, cy - y) % (2 * math.pi / 5)
    half = math.pi / 5
    t = abs(angle - half) / half  # 0 between two points, 1 on a point
    radius = inner + (outer - inner) * t ** 1.6
    return math.hypot(x - cx, y - cy) <= radius


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 or None; averaged over SAMPLES x SAMPLES points per pixel."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c is None:
                        continue
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(min(1, acc[i] / acc[3]) * 255) for i in range(3)) + (round(a * 255),))
        rows.append(row)
    return rows


def frame(grade, width, height):
    """Grade 0: one border; grade 1: a double border; grade 2: a broad border with corner gems and an inner line."""
    s = width / 150
    radius = 14 * s
    border = (5 if grade == 0 else 4 if grade == 1 else 9) * s

    def shade(x, y):
        d = rounded_box(x, y, 0, 0, width, height, radius)
        if d > 0:
            return None
        if d > -border:
            return (1, 1, 1, 1)
        if grade == 1 and -border - 3 * s >= d > -border - 6 * s:
            return (0.95, 0.95, 0.95, 1)
        if grade == 2:
            for cx in (border * 1.1, width - border * 1.1):
                for cy in (border * 1.1, height - border * 1.1):
                    if abs(x - cx) + abs(y - cy) < 9 * s:
                        return (1, 1, 1, 1)
            if -border - 3 * s >= d > -border - 5 * s:
                return (0.9, 0.9, 0.9, 1)
        # Grade 0 is light under its black texts; the higher grades are dark under white ones.
        inner = 0.86 if grade == 0 else 0.3 if grade == 1 else 0.27
        return (inner, inner, inner, 0.96)

    return render(width, height, shade)


def star_row(x, y, centres, outer, gold, rim):
    """The colour of a row of rimmed stars at (x, y), or None between them."""
    for cx, cy in centres:
        if star(x, y, cx, cy, outer * 0.85, outer * 0.38):
            return gold
        if star(x, y, cx, cy, outer, outer * 0.5):
            return rim
    return None


def star_badge(count, width=144, height=48):
    """`count` gold stars in one row from the left on a dark pill just long enough for them (none: a short
    empty pill); one row stays readable on the smallest cards, where two rows of six merge into three."""
    gold, rim = (1, 0.84, 0.25, 1), (0.55, 0.35, 0.05, 1)
    step = width / 6
    centres = [(step * (i + 0.5), height / 2) for i in range(count)]
    outer = min(step / 2, height / 2) * 0.95
    pill_end = step * max(count, 1)

    def shade(x, y):
        if rounded_box(x, y, 0, 0, pill_end, height, height / 2) > 0:
            return None
        return star_row(x, y, centres, outer, gold, rim) or (0.1, 0.1, 0.14, 0.85)

    return render(width, height, shade)


def star_button(count, on, width=140, height=56):
    """The collection window's star-tier filter: `count` gold stars centred on a dark plate, rimmed in gold when
    the filter is on and in grey (stars greyed too) when it is off."""
    gold = (1, 0.84, 0.25, 1) if on else (0.55, 0.55, 0.58, 1)
    rim = (0.55, 0.35, 0.05, 1) if on else (0.3, 0.3, 0.33, 1)
    edge = (1, 0.78, 0.3, 1) if on else (0.38, 0.38, 0.42, 1)
    step = (width - 16) / 6
    left = (width - step * count) / 2
    centres = [(left + step * (i + 0.5), height / 2) for i in range(count)]
    outer = min(step / 2, height / 2) * 0.95

    def shade(x, y):
        d = rounded_box(x, y, 0, 0, width, height, 12)
        if d > 0:
            return None
        if d > -3:
            return edge
        return star_row(x, y, centres, outer, gold, rim) or (0.1, 0.1, 0.14, 0.95)

    return render(width, height, shade)


def cooldown_badge(grade, width=120, height=40):
    """The pill under the "CD:" text: light for grade 0 (black text), dark for the others (white text)."""
    fill = {0: (0.93, 0.93, 0.9, 0.95), 1: (0.12, 0.2, 0.42, 0.95), 2: (0.32, 0.1, 0.36, 0.95)}[grade]
    edge = {0: (0.55, 0.55, 0.5, 1), 1: (0.5, 0.7, 1, 1), 2: (1, 0.8, 0.3, 1)}[grade]

    def shade(x, y):
        d = rounded_box(x, y, 0, 0, width, height, height / 2)
        if d > 0:
            return None
        return edge if d > -2.5 else fill

    return render(width, height, shade)


def deleted_art(width, height):
    """A card without art: a grey panel crossed out."""
    s = width / 150

    def shade(x, y):
        d = rounded_box(x, y, 0, 0, width, height, 10 * s)
        if d > 0:
            return None
        u, v = x / width, y / height
        if abs(u - v) < 0.035 or abs(u + v - 1) < 0.035:
            return (0.6, 0.6, 0.62, 1)
        return (0.22, 0.22, 0.25, 1)

    return render(width, height, shade)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    arts = os.path.join(root, "Arts")
    for grade in range(3):
        write_png(os.path.join(arts, "card%d.png" % (grade + 1)), 150, 200, frame(grade, 150, 200))
        write_png(os.path.join(arts, "card%d_1.png" % (grade + 1)), 90, 120, frame(grade, 90, 120))
        write_png(os.path.join(arts, "card%d_CD.png" % (grade + 1)), 120, 40, cooldown_badge(grade))
    for count in range(7):
        write_png(os.path.join(arts, "star%d.png" % count), 144, 48, star_badge(count))
    for count in range(1, 7):
        write_png(os.path.join(arts, "ui", "star%d_Button.png" % count), 140, 56, star_button(count, True))
        write_png(os.path.join(arts, "ui", "star%d_Button_1.png" % count), 140, 56, star_button(count, False))
    write_png(os.path.join(arts, "cards", "Deleted.png"), 120, 120, deleted_art(120, 120))
    write_png(os.path.join(arts, "cards", "Deleted_1.png"), 60, 60, deleted_art(60, 60))


if __name__ == "__main__":
    main()

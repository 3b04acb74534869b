#!/usr/bin/env python3
"""Draws the canvas's two hand cursors as 32 x 32 two-colour XPM images.

Each hand is given as its white inside, a union of pixel runs; the black
outline is every pixel outside the hand that touches it edge to edge, so
corners come out rounded. Run from anywhere; writes open_hand.xpm and
closed_hand.xpm beside this script. The hot spot, (10, 14), lies in the palm
of both hands and is set where the cursors are made.
"""

import os

SIZE = 32


def runs(rows):
    """A set of pixels from {y: [(x_from, x_to), ...]} (inclusive ends)."""
    cells = set()
    for y, spans in rows.items():
        for x0, x1 in spans:
            cells.update((x, y) for x in range(x0, x1 + 1))
    return cells


def block(x0, x1, y0, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def open_hand():
    inside = set()
    # Four spread fingers, index to little, with a column of air between them.
    inside |= block(5, 7, 4, 13)
    inside |= block(11, 13, 2, 13)
    inside |= block(17, 19, 3, 13)
    inside |= block(23, 24, 6, 14)
    inside |= block(5, 24, 13, 19)   # palm
    inside |= block(7, 22, 20, 22)   # wrist
    inside |= runs({10: [(1, 2)], 11: [(1, 3)], 12: [(2, 4)], 13: [(2, 5)],
                    14: [(3, 5)], 15: [(4, 5)], 16: [(4, 5)]})  # thumb
    creases = set()
    return inside, creases


def closed_hand():
    inside = set()
    # Four knuckles on top of the fist, then the fist itself.
    for x0 in (6, 11, 16, 21):
        inside |= block(x0, x0 + 2, 8, 9)
    inside |= block(5, 24, 10, 19)
    inside |= block(7, 22, 20, 22)   # wrist
    inside |= runs({13: [(3, 4)], 14: [(2, 4)], 15: [(2, 4)], 16: [(3, 4)]})  # thumb
    # Lines between the folded fingers, and the thumb laid across them.
    creases = {(x, y) for x in (9, 14, 19) for y in (10, 11)}
    creases |= {(x, 15) for x in range(5, 12)}
    return inside, creases


def outline(inside):
    near = set()
    for x, y in inside:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if (nx, ny) not in inside:
                near.add((nx, ny))
    return near


def xpm(name, inside, creases):
    black = outline(inside) | creases
    lines = []
    for y in range(SIZE):
        row = ""
        for x in range(SIZE):
            row += "#" if (x, y) in black else "." if (x, y) in inside else " "
        lines.append(row)
    body = ",\n".join('"%s"' % line for line in lines)
    return ("/* XPM */\n"
            "/* made by make-cursors.py; hot spot (10, 14) */\n"
            "static const char *%s[] = {\n"
            '"%d %d 3 1",\n'
            '"  c None",\n'
            '". c #FFFFFF",\n'
            '"# c #000000",\n'
            "%s\n};\n") % (name, SIZE, SIZE, body)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, hand in (("open_hand", open_hand), ("closed_hand", closed_hand)):
        inside, creases = hand()
        assert all(0 <= x < SIZE and 0 <= y < SIZE for x, y in outline(inside))
        assert (10, 14) in inside, "the hot spot must lie on the hand"
        with open(os.path.join(here, name + ".xpm"), "w") as out:
            out.write(xpm(name, inside, creases))


if __name__ == "__main__":
    main()

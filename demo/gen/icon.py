"""The program's icon resource "MAIN": a golden balance on a dark blue
tile, drawn with ImageMagick (convert) at four times its size and scaled
down, written as C++ source that holds its pixels.

Usage: icon.py OUT.cpp [PREVIEW.png]

The source defines icon::kMainIconRgba, SIZE x SIZE pixels of four bytes
(red, green, blue, alpha), rows top down; game/app/IconResources.cpp turns
them into the picture the window class shows.
"""

import subprocess
import sys

SIZE = 32
SCALE = 4


def drawing():
    s = SCALE
    gold = "#e8c050"
    dark = "#8a6418"
    d = [
        # the tile
        f"fill #1e2c5a stroke {gold} stroke-width {s} roundrectangle {s},{s} {31 * s},{31 * s} {5 * s},{5 * s}",
        # the post and its foot
        f"fill {gold} stroke {dark} stroke-width {s // 2} rectangle {15 * s},{7 * s} {17 * s},{25 * s}",
        f"polygon {11 * s},{26 * s} {21 * s},{26 * s} {19 * s},{23 * s} {13 * s},{23 * s}",
        # the beam and the knob on top
        f"rectangle {6 * s},{8 * s} {26 * s},{10 * s}",
        f"circle {16 * s},{7 * s} {16 * s},{5 * s}",
        # the strings
        f"stroke {gold} stroke-width {s // 2} line {7 * s},{10 * s} {4 * s},{18 * s} "
        f"line {7 * s},{10 * s} {10 * s},{18 * s} line {25 * s},{10 * s} {22 * s},{18 * s} "
        f"line {25 * s},{10 * s} {28 * s},{18 * s}",
        # the pans
        f"fill {gold} stroke {dark} stroke-width {s // 2} "
        f"path 'M {3 * s},{18 * s} L {11 * s},{18 * s} A {4 * s},{3 * s} 0 0,1 {3 * s},{18 * s} Z' "
        f"path 'M {21 * s},{18 * s} L {29 * s},{18 * s} A {4 * s},{3 * s} 0 0,1 {21 * s},{18 * s} Z'",
    ]
    return " ".join(d)


def pixels():
    big = SIZE * SCALE
    cmd = ["convert", "-size", f"{big}x{big}", "xc:none", "-draw", drawing(),
           "-resize", f"{SIZE}x{SIZE}", "-depth", "8", "RGBA:-"]
    data = subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout
    if len(data) != SIZE * SIZE * 4:
        sys.exit(f"icon.py: convert gave {len(data)} bytes, not {SIZE * SIZE * 4}")
    return data


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: icon.py OUT.cpp [PREVIEW.png]")
    data = pixels()
    rows = []
    for y in range(SIZE):
        row = data[y * SIZE * 4:(y + 1) * SIZE * 4]
        rows.append("    " + ",".join(str(b) for b in row) + ",")
    text = (
        "// Made by demo/gen/icon.py: the program's icon, "
        f"{SIZE} x {SIZE} RGBA pixels, rows top down.\n"
        "namespace icon {\n"
        f"extern const int kMainIconSize = {SIZE};\n"
        f"extern const unsigned char kMainIconRgba[{SIZE * SIZE * 4}] = {{\n"
        + "\n".join(rows) + "\n};\n} // namespace icon\n"
    )
    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write(text)
    if len(sys.argv) == 3:
        subprocess.run(["convert", "-size", f"{SIZE}x{SIZE}", "-depth", "8", "RGBA:-", sys.argv[2]],
                       input=data, check=True)


if __name__ == "__main__":
    main()

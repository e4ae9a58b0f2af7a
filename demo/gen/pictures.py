"""The demo's pictures, drawn with ImageMagick (convert) from simple shapes.

Every job takes the staging folder and the tool set and writes its files
below it. Pictures with a colour key use magenta (255, 0, 255) at the
position the reader takes the key from, and are drawn without antialiasing
so that no edge pixel comes near the key colour; pictures with alpha are
drawn antialiased on a transparent canvas and written as kzb files.
"""

import math
import os
import random
import struct
import subprocess

KEY = "#FF00FF"


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def convert(*args):
    run(["convert", *args])


def bmp(path):
    """ImageMagick's output arguments for a 24-bit Windows 3 BMP."""
    return ["-type", "TrueColor", "-define", "bmp:format=bmp3", "BMP3:" + path]


def out(stage, rel):
    path = os.path.join(stage, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


# ---------------------------------------------------------------- backgrounds

def bg_court(stage, tools):
    """The courtroom: panelled wooden wall, the judge's bench under an emblem,
    high windows and a plank floor."""
    wall = "gradient:#8a5e36-#4a3018"
    floor = "gradient:#4a3422-#1e140c"
    d = []
    for x in range(20, 640, 100):
        d.append(f"fill #6e4828 stroke #3a2412 stroke-width 3 rectangle {x},40 {x + 80},300")
        d.append(f"fill none stroke #8a6040 stroke-width 1 rectangle {x + 8},48 {x + 72},292")
    # windows high on both sides
    for x in (40, 520):
        d.append(f"fill #b8d4ee stroke #2e1a0a stroke-width 4 rectangle {x},30 {x + 80},150")
        d.append(f"stroke #2e1a0a stroke-width 3 line {x + 40},30 {x + 40},150 line {x},90 {x + 80},90")
    # emblem with a balance
    d.append("fill #c9a24a stroke #7a5a18 stroke-width 4 circle 320,86 320,134")
    d.append("fill none stroke #7a5a18 stroke-width 3 circle 320,86 320,118")
    d.append("stroke #5a3a08 stroke-width 3 line 320,62 320,112 line 294,74 346,74")
    d.append("fill #5a3a08 stroke none polygon 294,74 284,96 304,96 polygon 346,74 336,96 356,96")
    d.append("polygon 308,114 332,114 320,104")
    # the bench
    d.append("fill #5a3418 stroke #2a1608 stroke-width 4 rectangle 150,186 490,330")
    d.append("fill #7c4c26 stroke #2a1608 stroke-width 3 rectangle 140,172 500,194")
    for x in range(170, 480, 80):
        d.append(f"fill none stroke #3e220e stroke-width 2 rectangle {x},206 {x + 60},316")
    # floor planks towards the bench
    lines = " ".join(f"line {320 + (x - 320) // 3},330 {x},480" for x in range(-320, 1000, 80))
    d.append(f"stroke #14100a stroke-width 1 {lines}")
    # the two counsel tables
    d.append("fill #6a4020 stroke #2a1608 stroke-width 3 rectangle 0,300 130,360 rectangle 510,300 640,360")
    convert("-size", "640x330", wall, "(", "-size", "640x150", floor, ")", "-append",
            "-draw", " ".join(d), *bmp(out(stage, "data/images/bg/bg_court.bmp")))


def bg_corridor(stage, tools):
    """A corridor in perspective with doors and ceiling lights, a bright
    window at its end."""
    d = [
        "fill #ece6d8 stroke none polygon 0,0 640,0 420,160 220,160",
        "fill #8c7c66 polygon 0,480 640,480 420,300 220,300",
        "fill #c6bca8 polygon 0,0 220,160 220,300 0,480",
        "fill #b8ae9a polygon 640,0 420,160 420,300 640,480",
        "fill #fbf6e6 rectangle 220,160 420,300",
        "fill #cfe6fa stroke #8a7e6a stroke-width 3 rectangle 280,180 360,260",
        "stroke #8a7e6a stroke-width 2 line 320,180 320,260 line 280,220 360,220",
        # doors
        "fill #7a5232 stroke #3e2814 stroke-width 2 polygon 40,140 110,190 110,370 40,420",
        "fill #7a5232 polygon 150,205 190,232 190,330 150,352",
        "fill #7a5232 polygon 600,140 530,190 530,370 600,420",
        "fill #7a5232 polygon 490,205 450,232 450,330 490,352",
        "fill #d8b060 stroke none circle 100,290 100,296 circle 540,290 540,296",
        # ceiling lights
        "fill #fffff0 stroke #d8d0b8 stroke-width 1 rectangle 290,20 350,34 rectangle 300,70 340,80",
        "rectangle 306,110 334,118 rectangle 312,138 328,143",
    ]
    # floor tiles
    for i in range(1, 8):
        y = 300 + (180 * i * i) // 64
        x0 = 220 - (220 * (y - 300)) // 180
        x1 = 420 + (220 * (y - 300)) // 180
        d.append(f"stroke #7a6c58 stroke-width 1 line {x0},{y} {x1},{y}")
    for x in range(0, 641, 80):
        d.append(f"line {220 + x * 200 // 640},300 {x},480")
    convert("-size", "640x480", "xc:#d8d2c4", "-draw", " ".join(d),
            *bmp(out(stage, "data/images/bg/bg_corridor.bmp")))


def bg_office(stage, tools):
    """A small office: a window with sky, a bookshelf, a desk and the pale
    mark where the wall clock hung before it was taken as evidence."""
    rng = random.Random(7)
    d = [
        "fill #6a4a30 stroke none rectangle 0,380 640,480",
        "fill #4a3220 rectangle 0,376 640,384",
        "fill none stroke #5a4028 stroke-width 6 rectangle 60,60 260,240",
        "stroke #5a4028 stroke-width 4 line 160,60 160,240 line 60,150 260,150",
        "fill #5a3a20 stroke #2e1c0c stroke-width 3 rectangle 420,80 600,380",
    ]
    for shelf in range(4):
        top = 88 + shelf * 72
        d.append(f"fill #3a2410 stroke none rectangle 426,{top + 62} 594,{top + 68}")
        x = 430
        while x < 585:
            w = rng.randint(10, 18)
            h = rng.randint(40, 58)
            colour = rng.choice(["#8a2a2a", "#2a4a8a", "#2a6a3a", "#c0a050", "#5a3a7a", "#d0d0c0"])
            d.append(f"fill {colour} stroke #1a1008 stroke-width 1 rectangle {x},{top + 62 - h} "
                     f"{min(x + w, 592)},{top + 62}")
            x += w + 2
    d += [
        # desk with papers
        "fill #7a5030 stroke #3a2410 stroke-width 3 rectangle 150,300 440,330",
        "fill #6a4428 rectangle 165,330 195,420 rectangle 395,330 425,420",
        "fill #f8f8f0 stroke #b0b0a0 stroke-width 1 polygon 220,298 300,292 306,300 226,306",
        # where the wall clock hung (it is the evidence now): a pale round
        # mark on the wall and the nail
        "fill #f8f4ea stroke #e4dac4 stroke-width 2 circle 330,110 330,148",
        "fill #5a5a5a stroke none circle 330,76 330,79",
    ]
    convert("-size", "640x480", "gradient:#efe6d2-#d6c8ac",
            "(", "-size", "194x174", "gradient:#6fa2e0-#d4ecff", ")", "-geometry", "+63+63", "-composite",
            "-draw", "fill #ffffff stroke none ellipse 110,110 30,10 0,360 ellipse 200,90 24,8 0,360",
            "-draw", " ".join(d), *bmp(out(stage, "data/images/bg/bg_office.bmp")))


def bg_plain(stage, tools):
    convert("-size", "640x480", "xc:#000000", *bmp(out(stage, "data/images/bg/bg_black.bmp")))
    convert("-size", "640x480", "xc:#ffffff", *bmp(out(stage, "data/images/bg/bg_white.bmp")))


def fg_bench(stage, tools):
    """The foreground: the front of the witness stand and the rail, standing
    on the bottom edge; the rest is the key colour."""
    d = [
        "fill #8a5a30 stroke #3a2410 stroke-width 3 rectangle 0,40 640,58",
        "fill #6a4020 rectangle 0,58 640,220",
        "fill #9a6a3a stroke #3a2410 stroke-width 3 rectangle 190,0 450,22",
        "fill #70441e rectangle 200,22 440,220",
    ]
    for x in range(16, 640, 48):
        if 190 <= x <= 450:
            continue
        d.append(f"fill #5a3418 stroke #2a1608 stroke-width 2 rectangle {x},58 {x + 14},220")
    d.append("fill none stroke #4a2a10 stroke-width 2 rectangle 226,48 414,200")
    convert("-size", "640x220", "xc:" + KEY, "+antialias", "-draw", " ".join(d),
            *bmp(out(stage, "data/images/fg/fg_bench.bmp")))


def layer_clouds(stage, tools):
    """A wide layer for scrolling: white clouds on the key colour, 1280
    pixels wide and repeating every 640 pixels so that it wraps without a
    seam."""
    rng = random.Random(3)
    d = ["fill #ffffff stroke none"]
    for _ in range(9):
        x = rng.randint(90, 550)
        y = rng.randint(30, 160)
        for _ in range(4):
            dx = rng.randint(-40, 40)
            dy = rng.randint(-12, 12)
            d.append(f"ellipse {x + dx},{y + dy} {rng.randint(24, 44)},{rng.randint(12, 20)} 0,360")
    d.append("fill #dde8f4")
    for _ in range(6):
        x = rng.randint(80, 560)
        y = rng.randint(40, 170)
        d.append(f"ellipse {x},{y} {rng.randint(20, 36)},{rng.randint(8, 14)} 0,360")
    tile = out(stage, "tmp/cloud_tile.bmp")
    convert("-size", "640x200", "xc:" + KEY, "+antialias", "-draw", " ".join(d), *bmp(tile))
    convert(tile, tile, "+append", *bmp(out(stage, "data/images/layer/layer_clouds.bmp")))


def layer_clock_photo(stage, tools):
    """The evidence photo of the stopped clock: a card with a soft shadow,
    written as a kzb picture with alpha."""
    d = [
        "fill #fbfaf4 stroke #c8c0a8 stroke-width 2 roundrectangle 10,10 190,190 8,8",
        "fill #f4f2ea stroke #2a2a2a stroke-width 5 circle 100,96 100,156",
        "stroke #2a2a2a stroke-width 7 line 100,96 62,96",
        "stroke-width 4 line 100,96 100,50",
        "fill #c03030 stroke none circle 100,96 100,101",
        "fill #2a2a2a font-size 11 text 64,182 'EXHIBIT 1'",
    ]
    for i in range(12):
        a = math.pi * 2 * i / 12
        x0, y0 = 100 + 50 * math.cos(a), 96 + 50 * math.sin(a)
        x1, y1 = 100 + 56 * math.cos(a), 96 + 56 * math.sin(a)
        d.append(f"stroke #2a2a2a stroke-width 3 line {x0:.0f},{y0:.0f} {x1:.0f},{y1:.0f}")
    png = out(stage, "tmp/layer_clock.png")
    convert("-size", "200x200", "xc:none", "-font", font_file("DejaVu Sans"), "-draw", " ".join(d),
            "(", "+clone", "-background", "#000000", "-shadow", "60x5+6+6", ")", "+swap",
            "-background", "none", "-layers", "merge", "+repage", "PNG32:" + png)
    run([tools["kzbwrite"], "--lzss", png, out(stage, "data/images/layer/layer_clock.kzb")])


def fx_lines(stage, tools):
    """Speed lines towards the centre: the background an effect layer is
    given."""
    rng = random.Random(11)
    d = ["fill #ffffff stroke none"]
    for i in range(72):
        a = 2 * math.pi * (i + rng.random() * 0.5) / 72
        w = 0.012 + rng.random() * 0.02
        r0 = 150 + rng.randint(0, 80)
        pts = []
        for ang, r in ((a - w, 600), (a, r0), (a + w, 600)):
            pts.append(f"{320 + r * math.cos(ang):.0f},{240 + r * math.sin(ang):.0f}")
        d.append("polygon " + " ".join(pts))
    convert("-size", "640x480", "radial-gradient:#c83030-#400808", "-draw", " ".join(d),
            *bmp(out(stage, "data/images/effect/fx_lines.bmp")))


def write_bmp24(path, width, height, colour):
    """A 24-bit BMP written byte by byte, for pictures whose every pixel
    value matters: colour(x, y) gives (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = colour(x, y)
            row += bytes((b, g, r))
        rows += row + bytes(stride - len(row))
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def fx_particles(stage, tools):
    """The scenario effects' pictures. Snow: a six-armed white flake, 20 x 20;
    rain: a slanted pale streak, 6 x 40; both on the key colour, which they
    take from pixel (0, 0). The rising light: a round glow fading to black,
    32 x 32, keyed on black at pixel (0, 0)."""
    arms = []
    for k in range(6):
        a = math.pi * k / 3
        arms.append(f"line 10,10 {10 + 8 * math.cos(a):.0f},{10 + 8 * math.sin(a):.0f}")
    convert("-size", "20x20", "xc:" + KEY, "+antialias",
            "-draw", "fill none stroke #ffffff stroke-width 2 " + " ".join(arms),
            "-draw", "fill #ffffff stroke none circle 10,10 10,12",
            *bmp(out(stage, "data/images/effect/snow.bmp")))
    convert("-size", "6x40", "xc:" + KEY, "+antialias",
            "-draw", "stroke #d8e4f4 stroke-width 2 line 4,1 1,38",
            *bmp(out(stage, "data/images/effect/rain.bmp")))

    def glow(x, y):
        d = math.hypot(x - 15.5, y - 15.5)
        v = max(0, int(200 * (1 - d / 15)))
        return (v, v, v * 3 // 4)
    write_bmp24(out(stage, "data/images/effect/light2.bmp"), 32, 32, glow)


def fx_light(stage, tools):
    """The spotlight's light: a 640 x 480 grey ramp, black at the centre and
    rising with the distance from it, grey = min(255, distance x 255 / 400)
    truncated (255 at the corners), so that closing the light leaves a
    shrinking circle."""
    def ramp(x, y):
        g = min(255, int(math.hypot(x - 320, y - 240) * 255 / 400))
        return (g, g, g)
    write_bmp24(out(stage, "data/images/effect/light.bmp"), 640, 480, ramp)


# ---------------------------------------------------------------- characters

# Each character: colours and the shape of hair and clothes. Coordinates are
# for a 260 x 440 picture; the figure is cut off below the message window.
CHARAS = {
    "judge": dict(skin="#e8c4a0", suit="#1e1e24", shirt="#f0f0f0", tie="#1e1e24",
                  hair="#c8c8c8", style="judge"),
    "lawyer": dict(skin="#f0cca8", suit="#2c4a8c", shirt="#ffffff", tie="#c03040",
                   hair="#2a2018", style="spiky"),
    "prosecutor": dict(skin="#ecc8a4", suit="#7a1e2e", shirt="#f4f0e8", tie="#f4f0e8",
                       hair="#d0d4dc", style="swept"),
    "witness": dict(skin="#f4d2b0", suit="#4a7a4a", shirt="#f8f0e0", tie="#d8a040",
                    hair="#6a3a1a", style="long"),
}


def chara_mvg(name, pose="normal"):
    c = CHARAS[name]
    d = []
    style = c["style"]
    if style == "long":  # hair behind the head and shoulders
        d.append(f"fill {c['hair']} stroke none polygon 72,120 80,70 130,58 180,70 188,120 196,260 64,260")
    # body
    d.append(f"fill {c['suit']} stroke #101010 stroke-width 3 "
             "polygon 30,440 44,258 88,218 172,218 216,258 230,440")
    d.append(f"fill {c['shirt']} stroke #101010 stroke-width 2 polygon 104,218 130,306 156,218")
    if style == "judge":
        d.append("fill #f4f4f4 stroke #101010 stroke-width 2 polygon 96,218 130,250 164,218 150,214 130,232 110,214")
    elif style == "swept":
        d.append(f"fill {c['tie']} stroke #101010 stroke-width 2 polygon 116,222 144,222 150,250 130,262 110,250")
    else:
        d.append(f"fill {c['tie']} stroke #101010 stroke-width 2 polygon 125,226 135,226 139,290 130,302 121,290")
    # lapels and buttons
    d.append("fill none stroke #101010 stroke-width 2 line 104,218 120,320 line 156,218 140,320")
    d.append("fill #d8c070 stroke #101010 stroke-width 1 circle 130,340 130,345 circle 130,370 130,375")
    # neck and head
    d.append(f"fill {c['skin']} stroke #101010 stroke-width 2 rectangle 116,186 144,222")
    d.append(f"fill {c['skin']} stroke #101010 stroke-width 3 ellipse 130,138 44,54 0,360")
    d.append(f"fill {c['skin']} stroke #101010 stroke-width 2 ellipse 86,144 7,12 0,360 ellipse 174,144 7,12 0,360")
    # hair
    if style == "spiky":
        d.append(f"fill {c['hair']} stroke #101010 stroke-width 2 polygon 84,128 78,96 60,88 88,80 86,52 "
                 "112,66 122,40 138,62 162,44 160,72 192,70 178,96 180,128 164,100 140,108 116,98 98,112")
    elif style == "swept":
        d.append(f"fill {c['hair']} stroke #101010 stroke-width 2 polygon 86,132 84,92 108,70 150,66 "
                 "184,84 200,112 178,104 176,130 160,100 120,96 100,108")
    elif style == "long":
        d.append(f"fill {c['hair']} stroke #101010 stroke-width 2 polygon 86,136 88,96 112,78 150,78 "
                 "176,96 176,136 166,110 130,104 100,112")
    elif style == "judge":
        d.append(f"fill {c['hair']} stroke #101010 stroke-width 2 ellipse 90,126 10,22 0,360 "
                 "ellipse 170,126 10,22 0,360")
        d.append(f"fill {c['hair']} stroke #101010 stroke-width 2 polygon 100,172 130,200 160,172 150,186 130,192 110,186")
    # eyes and brows
    if pose == "sweat":
        d.append("fill #ffffff stroke #101010 stroke-width 2 circle 112,140 112,148 circle 148,140 148,148")
        d.append("fill #101010 stroke none circle 112,141 112,144 circle 148,141 148,144")
    else:
        d.append("fill #1a1a1a stroke none ellipse 112,142 5,7 0,360 ellipse 148,142 5,7 0,360")
    brow = "line 100,126 122,122 line 138,122 160,126"
    if name in ("prosecutor", "judge") or pose == "point":
        brow = "line 100,122 122,128 line 138,128 160,122"
    d.append("fill none stroke #101010 stroke-width 3 " + brow)
    # mouth
    if pose in ("point", "sweat"):
        d.append("fill #902020 stroke #101010 stroke-width 2 ellipse 130,174 9,7 0,360")
    else:
        d.append("fill none stroke #101010 stroke-width 2 line 120,172 140,172")
    if pose == "sweat":
        d.append("fill #a8d8ff stroke #3a78c0 stroke-width 2 polygon 178,100 172,116 178,122 184,116 "
                 "polygon 70,112 65,124 70,129 75,124")
    if pose == "point":  # arm towards the witness stand, finger out
        d.append(f"fill {c['suit']} stroke #101010 stroke-width 3 polygon 62,258 30,226 18,242 58,294")
        d.append(f"fill {c['skin']} stroke #101010 stroke-width 2 polygon 26,222 2,216 2,224 20,232")
        d.append(f"fill {c['skin']} stroke #101010 stroke-width 2 ellipse 24,234 11,10 0,360")
    return " ".join(d)


def chara_bmp(stage, rel, name, pose="normal"):
    convert("-size", "260x440", "xc:" + KEY, "+antialias", "-draw", chara_mvg(name, pose),
            *bmp(out(stage, rel)))


def chara_kzb(stage, tools, rel, name, pose="normal", glow="#ffffff"):
    """A character with soft edges and a faint glow behind, as kzb."""
    png = out(stage, "tmp/" + os.path.basename(rel) + ".png")
    convert("-size", "260x440", "xc:none",
            "-draw", f"fill {glow} fill-opacity 0.22 stroke none ellipse 130,250 124,230 0,360",
            "-draw", chara_mvg(name, pose), "PNG32:" + png)
    run([tools["kzbwrite"], png, out(stage, rel)])


def charas(stage, tools):
    chara_bmp(stage, "data/images/chara/sc_judge.bmp", "judge")
    chara_bmp(stage, "data/images/chara/sc_lawyer.bmp", "lawyer")
    chara_bmp(stage, "data/images/chara/sc_lawyer_point.bmp", "lawyer", "point")


def charas_alpha(stage, tools):
    chara_kzb(stage, tools, "data/images/chara/sc_prosecutor.kzb", "prosecutor", glow="#ffd0d8")
    chara_kzb(stage, tools, "data/images/chara/sc_witness.kzb", "witness", glow="#e0ffe0")
    chara_kzb(stage, tools, "data/images/chara/sc_witness_sweat.kzb", "witness", "sweat", glow="#d0e8ff")


def faces(stage, tools):
    """Face marks: the head of each character in a gold frame, 102 x 102,
    the key colour in the outermost ring. They go into an archive."""
    for name, back in (("judge", "#b0b8c8"), ("lawyer", "#b8d0f0"),
                       ("prosecutor", "#f0c8c8"), ("witness", "#c8e8c8")):
        convert("-size", "260x440", "xc:" + back, "+antialias", "-draw", chara_mvg(name),
                "-crop", "140x140+60+50", "+repage", "-filter", "box", "-resize", "96x96",
                "-bordercolor", "#c8a040", "-border", "2", "-bordercolor", KEY, "-border", "1",
                *bmp(out(stage, f"archive/face/face_{name}.bmp")))


# ---------------------------------------------------------------- interface

def font_file(pattern):
    r = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True, capture_output=True, text=True)
    return r.stdout


def name_plates(stage, tools):
    font = font_file("IPAGothic")
    for name, label in (("judge", "裁判長"), ("lawyer", "弁護士・青木"),
                        ("prosecutor", "検事・黒田"), ("witness", "証人・森")):
        convert("-size", "160x32", "xc:" + KEY, "+antialias",
                "-draw", "fill #1c2a48 stroke #d8b860 stroke-width 2 roundrectangle 1,1 158,30 8,8",
                "-antialias", "-font", font, "-pointsize", "18", "-fill", "#ffffff", "-gravity", "center",
                "-annotate", "+0+1", label, *bmp(out(stage, f"data/images/name/name_{name}.bmp")))


def window_parts(stage, tools):
    convert("-size", "640x150", "xc:" + KEY, "+antialias",
            "-draw", "fill #101c34 stroke #c8a858 stroke-width 3 roundrectangle 4,4 635,149 14,14",
            "-draw", "fill none stroke #3a4c74 stroke-width 1 roundrectangle 10,10 629,143 10,10",
            *bmp(out(stage, "data/images/window/mes_window.bmp")))
    convert("-size", "96x6", "gradient:#f0d890-#a07830", "-rotate", "0",
            *bmp(out(stage, "data/images/window/mes_tab.bmp")))
    # the speech balloon of the balloon layout
    convert("-size", "600x170", "xc:" + KEY, "+antialias",
            "-draw", "fill #fffdf4 stroke #40405a stroke-width 3 roundrectangle 4,24 595,166 40,40 "
                     "polygon 90,26 110,0 140,26",
            *bmp(out(stage, "data/images/window/balloon.bmp")))


def buttons(stage, tools):
    """The 16 images of the button list: X, Back and Prev with four looks
    each (normal, pressed, lit, lit and pressed), then four frames of the
    next mark. Made for the button archive."""
    looks = (("#2a4070", 0), ("#18284a", 1), ("#c09020", 0), ("#806010", 1))
    symbols = {
        "x": "stroke #ffffff stroke-width 3 line 11,11 21,21 line 21,11 11,21",
        "back": "fill #ffffff stroke none polygon 9,16 17,10 17,22 rectangle 18,14 23,18",
        "prev": "fill #ffffff stroke none polygon 8,10 16,16 8,22 polygon 16,10 24,16 16,22",
    }
    n = 0
    for sym in ("x", "back", "prev"):
        for colour, shift in looks:
            convert("-size", "32x32", "xc:" + KEY, "+antialias",
                    "-draw", f"fill {colour} stroke #d8c890 stroke-width 2 circle 16,16 16,2",
                    "-draw", f"translate {shift},{shift} {symbols[sym]}",
                    *bmp(out(stage, f"archive/button/button{n:02d}_{sym}.bmp")))
            n += 1
    for frame, (dy, colour) in enumerate(((0, "#ffe890"), (2, "#ffd860"), (4, "#f0c040"), (2, "#ffd860"))):
        convert("-size", "24x24", "xc:" + KEY, "+antialias",
                "-draw", f"fill {colour} stroke #806018 stroke-width 1 polygon 4,{4 + dy} 20,{4 + dy} 12,{16 + dy}",
                *bmp(out(stage, f"archive/button/button{12 + frame:02d}_next.bmp")))


def pointer(stage, tools):
    """The mouse pointer: an arrow whose tip is pixel (0, 0); the key colour
    is taken from pixel (1, 0)."""
    convert("-size", "32x32", "xc:" + KEY, "+antialias",
            "-draw", "fill #ffffff stroke #000000 stroke-width 1 polygon 0,0 0,22 6,17 10,27 14,25 10,15 17,15",
            "-draw", "fill #000000 stroke none point 0,0",
            "-draw", f"fill {KEY} stroke none point 1,0",
            *bmp(out(stage, "data/images/pointer.bmp")))


def sprites(stage, tools):
    # gaiji: six 24 x 24 glyphs in a row: heart, star, note, gavel, drop, mark
    g = [
        "fill #e03050 stroke none circle 7,9 7,14 circle 17,9 17,14 polygon 2,11 22,11 12,22",
        "fill #f0c020 stroke #a07010 stroke-width 1 polygon 36,1 39,9 47,9 41,14 43,22 36,17 29,22 31,14 25,9 33,9",
        "fill #f0f0f0 stroke none ellipse 55,18 4,3 0,360 rectangle 58,3 60,18 polygon 58,3 66,6 66,9 60,7",
        "fill #a06a30 stroke #402810 stroke-width 1 rectangle 74,4 90,10 rectangle 81,10 84,22",
        "fill #70b8ff stroke #2a70c0 stroke-width 1 polygon 108,2 102,14 108,20 114,14",
        "fill #e02020 stroke #ffffff stroke-width 1 circle 132,12 132,2",
        "fill #ffffff stroke none rectangle 131,5 133,14 rectangle 131,16 133,18",
    ]
    convert("-size", "144x24", "xc:" + KEY, "+antialias", "-draw", " ".join(g),
            *bmp(out(stage, "data/images/sprite/gaiji.bmp")))
    # page-end mark: eight frames of a turning diamond, 4 x 2 cells of 24
    d = []
    for i in range(8):
        cx = 12 + 24 * (i % 4)
        cy = 12 + 24 * (i // 4)
        w = [9, 7, 4, 1, 1, 4, 7, 9][i]
        d.append(f"fill #fff0a0 stroke #a08020 stroke-width 1 polygon {cx},{cy - 9} {cx + w},{cy} "
                 f"{cx},{cy + 9} {cx - w},{cy}")
    convert("-size", "96x48", "xc:" + KEY, "+antialias", "-draw", " ".join(d),
            *bmp(out(stage, "data/images/sprite/pagemark.bmp")))
    # two frames of a spark, each on a plane of its own (green key)
    for i, r in enumerate((9, 14)):
        pts = []
        for k in range(16):
            rr = r if k % 2 == 0 else r // 3
            a = math.pi * k / 8
            pts.append(f"{16 + rr * math.cos(a):.0f},{16 + rr * math.sin(a):.0f}")
        convert("-size", "32x32", "xc:#00ff00", "+antialias",
                "-draw", "fill #fff8c0 stroke #f0a020 stroke-width 1 polygon " + " ".join(pts),
                *bmp(out(stage, f"data/images/sprite/spark{i}.bmp")))


EVIDENCE = {
    "clock": "fill #fdfdf6 stroke #3a3a3a stroke-width 3 circle 48,48 48,82 "
             "stroke-width 4 line 48,48 26,48 stroke-width 3 line 48,48 48,22",
    "memo": "fill #fff8d0 stroke #a09060 stroke-width 2 polygon 20,12 70,12 80,22 80,86 20,86 "
            "stroke #8090c0 stroke-width 1 line 28,34 72,34 line 28,46 72,46 line 28,58 72,58 line 28,70 60,70",
    "badge": "fill #e0b840 stroke #806010 stroke-width 3 polygon 48,10 84,30 78,70 48,88 18,70 12,30 "
             "fill #806010 stroke none circle 48,46 48,58",
    "saeki": "fill #f0c8a0 stroke #503020 stroke-width 2 circle 48,40 48,66 "
             "fill #6a6a78 stroke none polygon 14,96 24,70 72,70 82,96 fill #302018 rectangle 28,14 68,22",
    "mori": "fill #f0c8a0 stroke #503020 stroke-width 2 circle 48,40 48,66 "
            "fill #507040 stroke none polygon 14,96 24,70 72,70 82,96 fill #a0a0a0 rectangle 26,14 70,22",
    # the office: a small building with lit windows
    "office": "fill #c8b89a stroke #503020 stroke-width 2 rectangle 20,24 76,90 "
              "fill #f8e890 stroke none rectangle 28,32 42,44 rectangle 54,32 68,44 rectangle 28,52 42,64 "
              "rectangle 54,52 68,64 fill #604830 rectangle 40,72 56,90",
}
# The court record's entries: the evidence, then the people of the case (the
# defendant, the witness and the victim, the office the papers went missing
# from), in the order of data_detail.txt.
RECORDS = {"clock": ("壁の時計", "事務所の時計。九時を指している。"),
           "memo": ("警備員のメモ", "「佐伯、十九時退館」とある。"),
           "badge": ("弁護士バッジ", "青木の身分の証し。"),
           "saeki": ("佐伯", "被告人。事務所の事務員。"),
           "mori": ("森 由紀", "証人。佐伯さんの同僚。"),
           "office": ("佐伯さんの勤め先", "被害者。大事な書類がなくなった。")}
# The records held up beside the speaker (the lawyer's at the top right,
# the prosecutor's at the top left): small cards with their own data entries.
# The game draws them at y 16, where the row of panels (the press and present
# buttons, y 4 to 60 with their shadows) and the gauge's marks stand: the
# picture's top rows are keyed, so that the card hangs below them.
HELD_UP = ["clock", "memo", "badge"]
HELD_UP_SIZE = 160
HELD_UP_TOP = 44
# The list pictures' panel starts right of the speaker's face (x 16 to 118 in
# the window and bubble layouts).
PANEL_LEFT = 130


def court_record(stage, tools):
    """The court record: for each record a list picture (640 x 220, kzb: a
    panel with the record's picture and name on a transparent canvas), and
    full-screen detail pictures for three of them. The panel keeps clear of
    the left end, where the speaker's face stands above the name plate."""
    font = font_file("IPAGothic")
    for name, (title, text) in RECORDS.items():
        icon = out(stage, f"tmp/icon_{name}.png")
        convert("-size", "96x96", "xc:#283850", "-draw", EVIDENCE[name],
                "-bordercolor", "#c8a040", "-border", "2", "PNG24:" + icon)
        png = out(stage, f"tmp/list_{name}.png")
        convert("-size", "640x220", "xc:none",
                "-draw", "fill #182440 fill-opacity 0.92 stroke #d8b860 stroke-width 3 "
                         f"roundrectangle {PANEL_LEFT},20 {PANEL_LEFT + 490},200 18,18",
                icon, "-geometry", f"+{PANEL_LEFT + 30}+60", "-composite",
                "-font", font, "-pointsize", "26", "-fill", "#ffffff", "-annotate", f"+{PANEL_LEFT + 170}+90", title,
                "-pointsize", "18", "-fill", "#d0d8f0", "-annotate", f"+{PANEL_LEFT + 170}+130", text,
                "PNG32:" + png)
        run([tools["kzbwrite"], png, out(stage, f"data/images/data/list_{name}.kzb")])
    size, top = HELD_UP_SIZE, HELD_UP_TOP
    for name in HELD_UP:
        # The card below the keyed top: the record's picture on a framed
        # card, its name below it; the corners keyed.
        icon = out(stage, f"tmp/held_{name}.png")
        convert("-size", "96x96", "xc:#283850", "-draw", EVIDENCE[name], "-resize", "80x80", "PNG24:" + icon)
        convert("-size", f"{size}x{size}", "xc:" + KEY, "+antialias",
                "-draw", f"fill #182440 stroke #d8b860 stroke-width 4 roundrectangle 2,{top + 2} {size - 3},{size - 3} 14,14",
                icon, "-geometry", f"+{(size - 80) // 2}+{top + 7}", "-composite",
                "-antialias", "-font", font, "-pointsize", "18", "-fill", "#ffffff", "-gravity", "south",
                "-annotate", "+0+7", RECORDS[name][0], *bmp(out(stage, f"data/images/data/item_{name}.bmp")))
    for name in ("clock", "memo", "saeki"):
        title, text = RECORDS[name]
        convert("-size", "640x480", "gradient:#202c48-#0a0e18",
                "-draw", EVIDENCE[name].replace("stroke-width 3", "stroke-width 2"),
                # the picture three times as large, centred above the caption
                "-distort", "SRT", "48,48 3 0 320,190",
                "-font", font, "-pointsize", "30", "-fill", "#f0e0b0", "-gravity", "south",
                "-annotate", "+0+96", title, "-pointsize", "22", "-annotate", "+0+60", text,
                *bmp(out(stage, f"data/images/data/detail_{name}.bmp")))


# The fixed-window set: where each motion lies on its plane, (plane, x, y,
# w, h). The objects of the trial bind the motions below 28; the speech
# bubbles' tiles and tails follow them.
FIXWINDOW = [
    (1, 0, 0, 592, 154),     # 0 the plain window's frame (drawn at the message origin - 24, - 26)
    (1, 0, 154, 576, 140),   # 1 the plain window's back (at the origin - 16, blended): four lines
    (0, 0, 0, 200, 40),      # 2 the name plate (its name at + 24, + 10)
    (0, 200, 0, 200, 40),    # 3 the name plate's shadow (blended whole: no key colour in it)
    (0, 400, 0, 112, 32),    # 4 the court-record and detail buttons (label at + 4, + 4)
    (0, 512, 0, 112, 32),    # 5 their shadow
    (0, 624, 0, 48, 32),     # 6 an arrow button (label at + 12, + 4)
    (0, 672, 0, 48, 32),     # 7 its shadow
    (2, 0, 0, 640, 220),     # 8 the court-record window: the list picture's place
    (0, 0, 48, 180, 48),     # 9 the record's tab (kind label at + 20, + 12)
    (0, 180, 48, 180, 48),   # 10 its shadow
    (0, 360, 48, 136, 48),   # 11 the tab's present button, a frame round its glow
    (0, 496, 48, 120, 32),   # 12 the present button's glow (blended by its pulse)
    (0, 616, 48, 150, 48),   # 13 the press and present buttons (label at + 20, + 12)
    (0, 0, 96, 150, 48),     # 14 their shadow
    (0, 150, 96, 150, 48),   # 15 a quest button (label at + 20, + 12)
    (0, 300, 96, 150, 48),   # 16 its shadow
    (0, 450, 96, 120, 32),   # 17 the under-testimony caption (drawn lower, see FIXWINDOW_OFFSETS)
    (0, 570, 96, 40, 40),    # 18 one mark of the gauge
    (0, 784, 0, 16, 16),     # 19-22 spare (nothing binds them)
    (0, 784, 0, 16, 16),
    (0, 784, 0, 16, 16),
    (0, 784, 0, 16, 16),
    (0, 80, 144, 400, 45),   # 23 a choice's back (text centred in it)
    (0, 610, 96, 24, 24),    # 24 the page-end mark
    (0, 0, 144, 40, 60),     # 25 the back cursor
    (0, 40, 144, 40, 60),    # 26 the next cursor
    (0, 634, 96, 32, 32),    # 27 a chosen choice's mark
]
# 28-36 a white bubble's 3 x 3 tiles, 37-45 a shouting bubble's, 46 and 47
# the white bubble's tails (right, left), 48 and 49 the thought tails.
FIXWINDOW += [(0, 32 * i, 208, 32, 32) for i in range(22)]
# Offsets added to where an object draws a part, (dx, dy) by motion. The
# under-testimony caption is placed at (16, 16), where the court record's tab
# (at (0, 4) once it has slid in) shows its kind label at (20, 16): the
# caption blinks on during a testimony while the record may be open, so it
# is drawn 48 lower, below the tab and its shadow and above the record's
# panel, and the label stays readable.
FIXWINDOW_OFFSETS = {17: (0, 48)}


def bubble_tiles(stage, name, fill, stroke, width):
    """A speech-bubble frame of 3 x 3 tiles of 32, in row order, as one strip
    of 288 x 32; the frame ends 16 pixels above the bottom so that a tail fits
    below it."""
    strip = out(stage, f"tmp/tiles_{name}.png")
    convert("-size", "96x96", "xc:" + KEY, "+antialias",
            "-draw", f"fill {fill} stroke {stroke} stroke-width {width} roundrectangle 2,2 93,80 14,14",
            "-crop", "32x32", "+repage", "+append", "PNG24:" + strip)
    return strip


def tail_tile(stage, name, strip, mvg):
    """The bottom middle tile of a strip with a tail drawn below the frame."""
    tile = out(stage, f"tmp/tail_{name}.png")
    convert(strip, "-crop", "32x32+224+0", "+repage", "+antialias", "-draw", mvg, "PNG24:" + tile)
    return tile


def fixwindow(stage, tools):
    """The fixed-window sprite set (FIXWINDOW gives each motion's place):
    plane 0 the small parts keyed on magenta (plate, buttons and their
    shadows, tab, caption, gauge mark, choice back, cursors, marks, bubble
    tiles), plane 1 the plain window's frame and back, plane 2 the outline of
    the court-record window's picture."""
    font = font_file("IPAGothic")
    navy, gold, dark = "#1c2a48", "#d8b860", "#000000"
    d = [
        # 2, 3 the name plate and its shadow
        f"fill {navy} stroke {gold} stroke-width 2 roundrectangle 1,1 198,38 10,10",
        f"fill {dark} stroke none rectangle 200,0 399,39",  # blended whole, without a key
        # 4, 5 the record's button and its shadow; 6, 7 an arrow button and its shadow
        f"fill #2a4070 stroke {gold} stroke-width 2 roundrectangle 401,1 510,30 8,8",
        f"fill {dark} stroke none roundrectangle 513,1 622,30 8,8",
        f"fill #2a4070 stroke {gold} stroke-width 2 roundrectangle 625,1 670,30 8,8",
        f"fill {dark} stroke none roundrectangle 673,1 718,30 8,8",
        # 9, 10 the tab and its shadow
        f"fill {navy} stroke {gold} stroke-width 2 roundrectangle 1,49 178,94 12,12",
        f"fill {dark} stroke none roundrectangle 181,49 358,94 12,12",
        # 11 the present button: a frame whose inside lets its glow through; 12 the glow
        f"fill none stroke {gold} stroke-width 4 roundrectangle 362,50 493,93 10,10",
        f"fill none stroke #7a5a18 stroke-width 1 roundrectangle 366,54 489,89 8,8",
        "fill #f08a20 stroke none rectangle 496,48 615,79",
        # 13, 14 the press / present button and its shadow
        f"fill #6a1820 stroke {gold} stroke-width 3 roundrectangle 617,49 764,94 12,12",
        f"fill {dark} stroke none roundrectangle 1,97 148,142 12,12",
        # 15, 16 a quest button and its shadow
        f"fill #1e4a3a stroke {gold} stroke-width 3 roundrectangle 151,97 298,142 12,12",
        f"fill {dark} stroke none roundrectangle 301,97 448,142 12,12",
        # 17 the under-testimony caption
        "fill #b02020 stroke #ffe0a0 stroke-width 2 roundrectangle 451,97 568,126 8,8",
        # 18 a gauge mark: a gold medal with a balance
        "fill #e0b840 stroke #6a4a08 stroke-width 2 circle 590,116 590,99",
        "fill none stroke #6a4a08 stroke-width 2 line 590,106 590,124 line 580,110 600,110 "
        "line 580,110 576,118 line 580,110 584,118 line 600,110 596,118 line 600,110 604,118 "
        "line 584,126 596,126",
        # 24 the page-end mark
        "fill #ffe890 stroke #806018 stroke-width 1 polygon 614,102 630,102 622,116",
        # 27 the chosen mark: a tick in a round seal
        "fill #c03030 stroke #ffffff stroke-width 2 circle 650,112 650,98",
        "fill none stroke #ffffff stroke-width 3 polyline 643,112 648,118 658,104",
        # 25, 26 the cursors: arrows pointing back and on
        f"fill #2a4070 stroke {gold} stroke-width 2 roundrectangle 1,145 38,202 8,8",
        "fill #ffffff stroke none polygon 8,173 28,157 28,189",
        f"fill #2a4070 stroke {gold} stroke-width 2 roundrectangle 41,145 78,202 8,8",
        "fill #ffffff stroke none polygon 72,173 52,157 52,189",
        # 23 a choice's back: a pale card the dark choice text is read on
        "fill #f4efe0 stroke #7a6a48 stroke-width 2 roundrectangle 81,145 478,187 10,10",
        "fill none stroke #c8b890 stroke-width 1 roundrectangle 85,149 474,183 8,8",
    ]
    white = bubble_tiles(stage, "white", "#fffdf4", "#40405a", 3)
    shout = bubble_tiles(stage, "shout", "#fff0a0", "#c04020", 4)
    body = "fill #fffdf4 stroke #40405a stroke-width 3"
    tails = [
        tail_tile(stage, "right", white, f"{body} polygon 6,15 20,15 30,31 fill #fffdf4 stroke none rectangle 8,13 18,16"),
        tail_tile(stage, "left", white, f"{body} polygon 12,15 26,15 2,31 fill #fffdf4 stroke none rectangle 14,13 24,16"),
        tail_tile(stage, "thought_right", white, f"{body} circle 20,22 24,22 circle 28,29 30,29"),
        tail_tile(stage, "thought_left", white, f"{body} circle 12,22 16,22 circle 4,29 6,29"),
    ]
    args = ["-size", "800x240", "xc:" + KEY, "+antialias", "-draw", " ".join(d),
            "-font", font, "-pointsize", "20", "-fill", "#ffffff", "-annotate", "+480+119", "証言中"]
    args += [white, "-geometry", "+0+208", "-composite", shout, "-geometry", "+288+208", "-composite"]
    for i, tl in enumerate(tails):
        args += [tl, "-geometry", f"+{576 + 32 * i}+208", "-composite"]
    convert(*args, *bmp(out(stage, "data/images/sprite/fixwindow.bmp")))
    # The plain window: a gold frame round a keyed inside, and the dark back
    # the window is blended with.
    convert("-size", "592x294", "xc:" + KEY, "+antialias",
            "-draw", f"fill none stroke {gold} stroke-width 4 roundrectangle 3,3 588,150 16,16",
            "-draw", "fill none stroke #8a6a28 stroke-width 1 roundrectangle 9,9 582,144 12,12",
            "-draw", "fill #101c34 stroke none rectangle 0,154 575,293",
            *bmp(out(stage, "data/images/sprite/fixwindow_plain.bmp")))
    # The court-record window's place: the list picture it shows is clicked
    # to close it, so the motion is as large as that picture.
    convert("-size", "640x220", "xc:" + KEY, "+antialias",
            "-draw", f"fill none stroke {gold} stroke-width 2 rectangle 1,1 638,218",
            *bmp(out(stage, "data/images/sprite/fixwindow_record.bmp")))
    # The sprite file, from the same table.
    planes = ["fixwindow.bmp", "fixwindow_plain.bmp", "fixwindow_record.bmp"]
    lines = ["// 固定ウィンドウ（ジェネレーターが作る）", f"#SpriteMax {len(FIXWINDOW)}"]
    for i, name in enumerate(planes):
        lines += [f'#Plane {i} "data/images/sprite/{name}"', f"#ColorKey {i} 0 0"]
    lines += [f"#Rect {m} {plane} {x} {y} {w} {h}" for m, (plane, x, y, w, h) in enumerate(FIXWINDOW)]
    lines += [f"#RectOffset {m} {m} {dx} {dy}" for m, (dx, dy) in sorted(FIXWINDOW_OFFSETS.items())]
    lines += [f"#Sprite {m} {m}" for m in range(len(FIXWINDOW))]
    with open(out(stage, "data/interface/sprite/fixwindow.txt"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


FIXTEXT = ["詳細", "人物", "証拠品", "法廷記録", "←", "→", "つきつける", "人物", "証拠品",
           "調べる", "移動する", "話す", "つきつける", "ゆさぶる", "つきつける"]


def fixtext(stage, tools):
    """The fixed-text sprite set: labels of 120 x 24, three a row, white
    antialiased text on a soft dark edge, on a transparent canvas (kzb): 0 the
    detail button, 1 and 2 the record button on people and items, 3 the
    closed record, 4 and 5 the arrows, 6 the tab's present button, 7 and 8
    the tab's kind, 9 to 12 the quest buttons, 13 press, 14 present."""
    font = font_file("IPAGothic")
    rows = (len(FIXTEXT) + 2) // 3
    args = ["-size", f"360x{24 * rows}", "xc:none", "-font", font, "-pointsize", "18",
            "-fill", "#ffffff", "-stroke", "#ffffff", "-strokewidth", "0.6"]
    for i, label in enumerate(FIXTEXT):
        args += ["-annotate", f"+{120 * (i % 3) + 6}+{24 * (i // 3) + 19}", label]
    png = out(stage, "tmp/fixtext.png")
    # White letters on a soft dark edge, readable on any button colour.
    convert(*args, "(", "+clone", "-alpha", "extract", "-blur", "0x1.5", "-level", "0,50%", "-background",
            "#101828", "-alpha", "shape", ")", "+swap", "-compose", "over", "-composite", "PNG32:" + png)
    run([tools["kzbwrite"], png, out(stage, "data/images/sprite/fixtext.kzb")])


def title_card(stage, tools):
    """The still of the opening movie, 320 x 240 (PNG, for ffmpeg)."""
    font = font_file("IPAMincho")
    convert("-size", "320x240", "gradient:#1a2a50-#06080f",
            "-draw", "fill #c9a24a stroke #7a5a18 stroke-width 3 circle 160,96 160,150",
            "-draw", "stroke #5a3a08 stroke-width 3 line 160,64 160,124 line 128,78 192,78",
            "-draw", "fill #5a3a08 stroke none polygon 128,78 118,102 138,102 polygon 192,78 182,102 202,102",
            "-font", font, "-pointsize", "28", "-fill", "#f0e0b0", "-gravity", "south",
            "-annotate", "+0+36", "法廷デモ", "PNG24:" + out(stage, "tmp/title.png"))


def ending(stage, tools):
    """The script scenes' pictures: the ending demo's blue sky, its cut-in
    (a sun on the key colour), the end credits' night background and the
    framed photo that scrolls up beside the credits."""
    convert("-size", "640x330", "gradient:#2a6fd0-#9cc8f4", "-size", "640x150", "gradient:#6aa84f-#2f5f24",
            "-append", "+antialias",
            "-draw", "fill #ffffff stroke none ellipse 120,90 60,20 0,360 ellipse 170,80 50,24 0,360 "
                     "ellipse 470,140 70,18 0,360 ellipse 520,130 40,16 0,360",
            *bmp(out(stage, "data/images/ending/ed_sky.bmp")))
    convert("-size", "240x160", "xc:" + KEY, "+antialias",
            "-draw", "fill #ffd24a stroke #e08a10 stroke-width 6 circle 120,80 120,30",
            "-draw", "stroke #e08a10 stroke-width 6 line 120,4 120,20 line 120,140 120,156 "
                     "line 40,80 56,80 line 184,80 200,80",
            *bmp(out(stage, "data/images/ending/ed_cutin.bmp")))
    convert("-size", "640x480", "gradient:#0a1030-#000000", "+antialias",
            "-draw", "fill #fff8d0 stroke none circle 80,60 80,62 circle 200,120 200,121 circle 560,40 560,42 "
                     "circle 480,200 480,201 circle 300,30 300,31",
            *bmp(out(stage, "data/images/ending/credit_bg.bmp")))
    convert("-size", "180x130", "xc:" + KEY, "+antialias",
            "-draw", "fill #f4f0e4 stroke #8a7a5a stroke-width 4 rectangle 4,4 176,126",
            "-draw", "fill #2a6fd0 stroke none rectangle 16,16 164,80",
            "-draw", "fill #6aa84f rectangle 16,80 164,114",
            "-draw", "fill #ffd24a circle 130,40 130,54",
            *bmp(out(stage, "data/images/ending/credit_photo.bmp")))


JOBS = [bg_court, bg_corridor, bg_office, bg_plain, fg_bench, layer_clouds, layer_clock_photo, fx_lines,
        fx_particles, fx_light,
        charas, charas_alpha, faces, name_plates, window_parts, buttons, pointer, sprites, court_record,
        fixwindow, fixtext, title_card, ending]

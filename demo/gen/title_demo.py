"""The pictures from start-up to the title menu: the logo (kzb with alpha),
the opening demo's background and its tall text picture (kzb), the title
background, the debug grid and the title menu's four items (sprite set 0);
and the opening demo's sound (sound entry 0)."""

from pictures import KEY, bmp, convert, font_file, out, run
import sounds

# The title menu's items in sprite order: new game, load, gallery, quit.
TITLE_ITEMS = ["はじめから", "つづきから", "ギャラリー", "おわる"]
ITEM_W, ITEM_H = 130, 36

# The opening demo's text, one line a row of 38 pixels.
OPENING_LINES = [
    "この街の法廷には、",
    "ひとつの約束がある。",
    "",
    "真実は、かならず",
    "証拠とともにあらわれる。",
    "",
    "新米弁護士・青木は今日、",
    "はじめての法廷に立つ。",
    "",
    "依頼人の無実を信じて。",
]
LINE_H = 38


def logo(stage, tools):
    """The maker's logo, 360 x 160 on a transparent canvas: a gold ring
    around a gavel and the name beside it, antialiased (kzb with alpha)."""
    font = font_file("IPAGothic")
    png = out(stage, "tmp/logo.png")
    convert("-size", "360x160", "xc:none",
            "-draw", "fill none stroke #c9a24a stroke-width 8 circle 70,80 70,24",
            "-draw", "fill #2a3a68 stroke none rectangle 44,56 96,72 rectangle 64,72 76,114",
            "-font", font, "-pointsize", "40", "-fill", "#2a3a68", "-annotate", "+140+78", "VEMO",
            "-pointsize", "20", "-fill", "#7a5a18", "-annotate", "+142+112", "デモ・ソフトウェア",
            "PNG32:" + png)
    run([tools["kzbwrite"], png, out(stage, "data/images/logo/logo.kzb")])


def opdemo(stage, tools):
    """The opening demo: a night court building (640 x 480) and the
    prologue's lines in white with a dark edge on a transparent canvas,
    640 x 383: the height that stands fully shown once the text stops at
    y = 97 (kzb with alpha)."""
    convert("-size", "640x480", "gradient:#0c1430-#2a2040", "+antialias",
            "-draw", "fill #181828 stroke none polygon 120,200 320,110 520,200",
            "-draw", "fill #20203a stroke none rectangle 140,200 500,420",
            "-draw", "fill #141424 stroke none rectangle 170,220 200,420 rectangle 250,220 280,420 "
                     "rectangle 360,220 390,420 rectangle 440,220 470,420",
            "-draw", "fill #0a0a14 stroke none rectangle 0,420 640,480",
            "-draw", "fill #f0e8c0 stroke none circle 560,70 560,96",
            *bmp(out(stage, "data/images/opdemo/opdemo_bg.bmp")))
    font = font_file("IPAMincho")
    # Bright letters on a soft dark halo, so that they read over the whole
    # background.
    args = ["-size", "640x383", "xc:none", "-font", font, "-pointsize", "26", "-fill", "#fff8e0",
            "-stroke", "#fff8e0", "-strokewidth", "1", "-gravity", "north"]
    for i, line in enumerate(OPENING_LINES):
        if line:
            args += ["-annotate", f"+0+{4 + LINE_H * i}", line]
    png = out(stage, "tmp/opdemo_txt.png")
    convert(*args, "(", "+clone", "-alpha", "extract", "-blur", "0x3", "-level", "0,40%", "-background", "#000000",
            "-alpha", "shape", ")", "+swap", "-compose", "over", "-composite", "PNG32:" + png)
    run([tools["kzbwrite"], png, out(stage, "data/images/opdemo/opdemo_txt.kzb")])


def title(stage, tools):
    """The title background (640 x 480): a deep blue sky over the court's
    steps, the scales in gold and the title in large letters; the items sit
    on the dark band from y = 370 on."""
    font = font_file("IPAMincho")
    convert("-size", "640x370", "gradient:#1a2a50-#3a5a90", "-size", "640x110", "gradient:#101a30-#06080f",
            "-append",
            "-draw", "fill none stroke #c9a24a stroke-width 4 line 320,40 320,160 line 240,70 400,70",
            "-draw", "fill none stroke #c9a24a stroke-width 3 line 240,70 220,120 line 240,70 260,120 "
                     "line 400,70 380,120 line 400,70 420,120",
            "-draw", "fill #c9a24a stroke none ellipse 240,122 24,6 0,180 ellipse 400,122 24,6 0,180",
            "-draw", "fill #c9a24a stroke none rectangle 290,160 350,170",
            "-font", font, "-pointsize", "64", "-fill", "#f0e0b0", "-stroke", "#5a3a08", "-strokewidth", "2",
            "-gravity", "north", "-annotate", "+0+200", "法廷デモ",
            "-pointsize", "22", "-stroke", "none", "-annotate", "+0+290", "― DORVENKA ―",
            *bmp(out(stage, "data/images/title/title_bg.bmp")))


def debug_grid(stage, tools):
    """The title's debug grid: 300 x 240, 5 columns (chapters) of 60 and
    6 rows (parts) of 40, each cell labelled "chapter-part"; the cells that
    start something (0-0 the trial, 4-2 the ending demo) are lit."""
    font = font_file("IPAGothic")
    args = ["-size", "300x240", "xc:#202830", "+antialias",
            "-draw", "fill #306040 stroke none rectangle 0,0 59,39",
            "-draw", "fill #604030 stroke none rectangle 240,80 299,119",
            "-stroke", "#a0b0c0", "-strokewidth", "1"]
    for c in range(6):
        x = min(60 * c, 299)
        args += ["-draw", f"line {x},0 {x},239"]
    for r in range(7):
        y = min(40 * r, 239)
        args += ["-draw", f"line 0,{y} 299,{y}"]
    args += ["-antialias", "-stroke", "none", "-font", font, "-pointsize", "16", "-fill", "#e0e8f0"]
    for c in range(5):
        for r in range(6):
            args += ["-annotate", f"+{60 * c + 16}+{40 * r + 26}", f"{c}-{r}"]
    convert(*args, *bmp(out(stage, "data/images/debug.bmp")))


def title_menu(stage, tools):
    """Sprite set 0, the title menu: four items of 130 x 36 side by side, a
    gold-edged band (no antialiasing, so no edge comes near the key) with
    the item's name antialiased inside it."""
    font = font_file("IPAGothic")
    args = ["-size", f"{ITEM_W * len(TITLE_ITEMS)}x{ITEM_H}", "xc:" + KEY, "+antialias"]
    for i in range(len(TITLE_ITEMS)):
        x = ITEM_W * i
        args += ["-draw", f"fill #1c2a48 stroke #d8b860 stroke-width 2 roundrectangle {x + 1},1 "
                          f"{x + ITEM_W - 2},{ITEM_H - 2} 10,10"]
    args += ["-antialias", "-font", font, "-pointsize", "20", "-fill", "#ffffff"]
    for i, label in enumerate(TITLE_ITEMS):
        args += ["-annotate", f"+{ITEM_W * i + (ITEM_W - 20 * len(label)) // 2}+26", label]
    convert(*args, *bmp(out(stage, "data/images/sprite/title_menu.bmp")))


# The opening demo's music: slow chords of a quiet night, five seconds
# each, the last held longer. The demo starts it at its 30th frame and runs
# 1,216 frames and 15 more to leave (about 40 seconds at 30 frames a second),
# so it lasts 43 seconds and ends by fading out.
OPENING_CHORDS = [("A2", "E3", "A3", "C4"), ("F2", "C3", "F3", "A3"), ("C3", "G3", "C4", "E4"),
                  ("G2", "D3", "G3", "B3"), ("A2", "E3", "A3", "C4"), ("F2", "C3", "F3", "A3"),
                  ("G2", "D3", "G3", "B3"), ("A2", "E3", "A3", "E4")]
OPENING_CHORD_SECONDS = 5
OPENING_LAST_SECONDS = 8


def opening_sound(stage, tools):
    """Sound entry 0, the opening demo's: soft sine chords that swell and
    tremble slowly, for as long as the demo runs."""
    parts = []
    for i, chord in enumerate(OPENING_CHORDS):
        seconds = str(OPENING_LAST_SECONDS if i + 1 == len(OPENING_CHORDS) else OPENING_CHORD_SECONDS)
        effects = ["synth", seconds, "sine", chord[0]]
        for note in chord[1:]:
            effects += ["synth", seconds, "sine", "mix", note]
        part = out(stage, f"tmp/opening_{i}.wav")
        sounds.sox_new(part, *effects, "tremolo", "0.4", "25", "fade", "h", "0.5", seconds, "0.5", "vol", "0.1")
        parts.append(part)
    run(["sox", "-R", *parts, out(stage, "sound/system/sys_opening.wav"), "fade", "h", "2",
         str(OPENING_CHORD_SECONDS * (len(OPENING_CHORDS) - 1) + OPENING_LAST_SECONDS), "4", "gain", "-n", "-6"])


JOBS = [logo, opdemo, title, debug_grid, title_menu, opening_sound]

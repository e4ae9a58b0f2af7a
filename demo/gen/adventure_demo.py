"""The adventure's investigation pictures: the court lobby (background 9),
its mask (background 10) and the prompt shown over it while the player looks
for the spot the witness pointed at (background 11, a foreground). The lobby
is a 4 x 3 grid of 160 x 160 cells, one thing to look at in each; the mask
paints every cell in one of the twelve inspection colours, in the order the
game tests them, so a click in a cell names its thing."""

from pictures import KEY, bmp, convert, font_file, out, write_bmp24

# The inspection colours as (r, g, b), cell by cell (row by row), with what
# the lobby shows in that cell.
CELLS = [
    ((0xFF, 0x00, 0x00), "長椅子", "#b04030"),
    ((0x00, 0xFF, 0x00), "窓", "#80b0e0"),
    ((0x00, 0x00, 0xFF), "法廷の扉", "#806040"),
    ((0xFF, 0xFF, 0x00), "観葉植物", "#408040"),
    ((0x00, 0xFF, 0xFF), "掲示板", "#c0a070"),
    ((0xFF, 0x00, 0xFF), "床", "#a0a0a8"),
    ((0xFF, 0x88, 0x00), "自動販売機", "#d05050"),
    ((0xFF, 0x00, 0x88), "時計", "#e0e0d0"),
    ((0x00, 0x88, 0xFF), "海の絵", "#4070c0"),
    ((0xFF, 0x80, 0x00), "ごみ箱", "#707070"),
    ((0x00, 0x80, 0xFF), "公衆電話", "#40a060"),
    ((0xFF, 0x00, 0x80), "消火器", "#e03030"),
]
CELL = 160
# The names are written in this ink, a colour the lobby uses for nothing else,
# each on a pale tag joined to its thing's panel.
INK = "#201810"
TAG = 26
# Where each row puts its panels and their name tags, from the row's top:
# (panel top, panel bottom, tag top). The lobby's pages draw over the
# picture: the row of quest buttons at the top (y 4 to 64), the speaker's
# face (y 184 to 286 at the left) with the name plate below it, the window's
# buttons and the court record's button at the right (from y 276), and the
# message window over the bottom row. The top row's tags hang below their
# panels; the middle row's stand on top of theirs (y 162 to 188, their names
# clear of the face, the plate and the buttons); the bottom row, which the
# message window covers whole, has its tags below the panels, clear of the
# prompt's plate (y 312 to 340) in the gap above them.
ROWS = [(16, 108, 106), (26, 136, 2), (24, 120, 118)]


def bg_lobby(stage, tools):
    """The lobby: a warm wall and floor with one rounded panel per cell,
    its thing's name on a tag joined to it."""
    font = font_file("IPAGothic")
    args = ["-size", "640x480", "gradient:#e8dcc0-#8c7a60", "-font", font, "-pointsize", "20"]
    for i, (_, name, colour) in enumerate(CELLS):
        x, y = CELL * (i % 4), CELL * (i // 4)
        top, bottom, tag = ROWS[i // 4]
        half = 10 * len(name) + 8
        args += ["-fill", colour, "-stroke", "#302010", "-strokewidth", "2",
                 "-draw", f"roundrectangle {x + 20},{y + top} {x + 140},{y + bottom} 12,12",
                 "-fill", "#f4ecd8",
                 "-draw", f"roundrectangle {x + 80 - half},{y + tag} {x + 80 + half},{y + tag + TAG} 6,6",
                 "-stroke", "none", "-fill", INK,
                 "-annotate", f"+{x + 80 - 10 * len(name)}+{y + tag + 20}", name]
    convert(*args, *bmp(out(stage, "data/images/bg/bg_lobby.bmp")))


def mask_lobby(stage, tools):
    """The mask: every cell filled with its inspection colour, exact to the
    byte."""
    def colour(x, y):
        return CELLS[(y // CELL) * 4 + x // CELL][0]

    write_bmp24(out(stage, "data/images/bg/mask_lobby.bmp"), 640, 480, colour)


# The prompt while the player points at the lobby: the page that waits for
# the click hides the message window, so its words stand on the picture.
POINT_PROMPT = "（森さんの指さした場所を調べよう。）"


def fg_point_prompt(stage, tools):
    """The game draws a foreground standing on the bottom of the screen: this
    one reaches up to the gap between the second and the third row of the
    lobby's cells (y 312 to 340), where a plate in the message window's
    colours holds the prompt; the rest is keyed, so no cell and no name is
    covered."""
    font = font_file("IPAGothic")
    top = CELL + 152
    convert("-size", f"640x{480 - top}", "xc:" + KEY, "+antialias",
            "-draw", "fill #182440 stroke #d8b860 stroke-width 2 roundrectangle 130,0 510,27 10,10",
            "-antialias", "-font", font, "-pointsize", "18", "-fill", "#ffffff",
            "-annotate", f"+{320 - 9 * len(POINT_PROMPT)}+20", POINT_PROMPT,
            *bmp(out(stage, "data/images/fg/fg_point_prompt.bmp")))


JOBS = [bg_lobby, mask_lobby, fg_point_prompt]

"""The menu scenes' demo data: the gallery pictures (background entries of the
picture marks) and their thumbnails, the gallery, music, scenario select,
load, staff and debug-mode screens, the sprite pictures of sets 4 to 7 and
the music of BGM entries 3 to 11."""

import os

from pictures import KEY, bmp, convert, font_file, out, run
import sounds

# Picture marks the picture gallery shows (cells of two pictures show mark and
# mark + 1), each a background entry of its own.
CG_MARKS = [122, 125, 126, 127, 129, 132, 133, 135, 140, 143, 144, 146, 148, 151, 152, 153, 160, 162,
            166, 167, 199]
# The gallery's cells: first picture mark, in cell order (thumbnails 2i and 2i + 1).
CELL_MARKS = [125, 127, 162, 160, 122, 132, 166, 133, 135, 129, 140, 167, 143, 148, 151, 153, 152, 146, 199]
# The music gallery's rows: BGM entry, title.
MUSIC_ROWS = [(0, "法廷"), (1, "緊迫"), (3, "朝の事務所"), (4, "聞き込み"), (5, "証言"),
              (10, "追及"), (7, "逆転"), (11, "夕暮れ"), (9, "ギャラリー"), (8, "閉廷")]
# BGM entries 3 to 11: a tone and a tremolo rate each.
PIECES = {3: (262, 2), 4: (294, 3), 5: (330, 4), 6: (349, 5), 7: (392, 6), 8: (440, 3), 9: (494, 2),
          10: (523, 7), 11: (587, 4)}

SCREEN = ["-size", "640x480"]


def hue(n):
    """A colour of its own for each mark."""
    return f"hsl({(n * 47) % 360},60%,45%)"


def cg_pictures(stage, tools):
    """The gallery pictures, 640 x 480: a gradient, a few shapes and the mark."""
    font = font_file("IPAGothic")
    for n in CG_MARKS:
        convert(*SCREEN, f"gradient:{hue(n)}-#101018", "+antialias",
                "-draw", f"fill {hue(n + 3)} stroke #ffffff stroke-width 4 circle 320,240 320,{100 + n % 60}",
                "-draw", f"fill none stroke #f0e0a0 stroke-width 6 rectangle 20,20 619,459",
                "-antialias", "-font", font, "-pointsize", "72", "-fill", "#ffffff", "-gravity", "center",
                "-annotate", "+0+0", f"CG {n}", *bmp(out(stage, f"data/images/cg/cg_{n:03d}.bmp")))
    # Background entries no scene shows: a small keyed picture.
    convert("-size", "64x48", "xc:" + KEY, "+antialias",
            "-draw", "fill #606878 stroke #d0d0d0 stroke-width 2 rectangle 4,4 59,43",
            *bmp(out(stage, "data/images/bg/bg_unused.bmp")))


def cg_thumbnails(stage, tools):
    """Thumbnails of 80 x 60: for each cell the selected look (entry 2i,
    framed in yellow) and the plain look (entry 2i + 1, dimmed); entry 38,
    the locked cell."""
    for i, mark in enumerate(CELL_MARKS):
        src = os.path.join(stage, f"data/images/cg/cg_{mark:03d}.bmp")
        convert(src, "-resize", "80x60!", "+antialias",
                "-draw", "fill none stroke #ffe040 stroke-width 3 rectangle 1,1 78,58",
                *bmp(out(stage, f"data/images/sample/sam_cg{2 * i:02d}.bmp")))
        convert(src, "-resize", "80x60!", "-modulate", "70",
                *bmp(out(stage, f"data/images/sample/sam_cg{2 * i + 1:02d}.bmp")))
    font = font_file("IPAGothic")
    convert("-size", "80x60", "xc:#303038", "+antialias",
            "-draw", "fill #707078 stroke none roundrectangle 28,26 52,50 3,3",
            "-draw", "fill none stroke #707078 stroke-width 4 arc 31,12 49,36 180,360",
            "-antialias", "-font", font, "-pointsize", "10", "-fill", "#a0a0a8", "-gravity", "south",
            "-annotate", "+0+1", "LOCKED", *bmp(out(stage, "data/images/sample/sam_locked.bmp")))


def screen(stage, rel, top, bottom, title, *draw):
    font = font_file("IPAGothic")
    convert(*SCREEN, f"gradient:{top}-{bottom}", "+antialias", *draw,
            "-antialias", "-font", font, "-pointsize", "32", "-fill", "#f0e0b0", "-annotate", "+24+48", title,
            *bmp(out(stage, rel)))


def menu_screens(stage, tools):
    """The screens under the menus, 640 x 480."""
    screen(stage, "data/images/gallery/gallery_menu.bmp", "#203050", "#080810", "ギャラリー")
    cells = " ".join(f"rectangle {98 + 94 * (i % 5)},{94 + 76 * (i // 5)} {182 + 94 * (i % 5)},"
                     f"{158 + 76 * (i // 5)}" for i in range(19))
    screen(stage, "data/images/gallery/gallery_cg.bmp", "#302040", "#080810", "CGギャラリー",
           "-draw", f"fill #181420 stroke #806890 stroke-width 1 {cells}")
    rows = " ".join(f"rectangle 113,{85 + 30 * i} 567,{113 + 30 * i}" for i in range(10))
    screen(stage, "data/images/gallery/gallery_music.bmp", "#203828", "#080c08", "音楽鑑賞",
           "-draw", f"fill #102010 stroke #406040 stroke-width 1 {rows}")
    screen(stage, "data/images/select/scenario_select_bg.bmp", "#402818", "#100808", "シナリオ選択")
    screen(stage, "data/images/load/load_bg.bmp", "#183040", "#080c10", "ロード")
    font = font_file("IPAGothic")
    convert(*SCREEN, "xc:#000000", "-font", font, "-pointsize", "26", "-fill", "#e0e0e0",
            "-gravity", "center", "-annotate", "+0-60", "スタッフ", "-pointsize", "20",
            "-annotate", "+0+0", "デモデータ　ドルヴェンカ開発班", "-annotate", "+0+40", "絵・音・文　自動生成",
            *bmp(out(stage, "data/images/staff/credit.bmp")))
    screen(stage, "data/images/debugmode/debugmode.bmp", "#404040", "#101010", "デバッグ")
    # The frame around the chosen box (drawn at (368, 332 + 70 x choice)) and
    # the two answers (at (384, 340): yes above, no below), both keyed.
    convert("-size", "288x80", "xc:" + KEY, "+antialias",
            "-draw", "fill none stroke #ffd040 stroke-width 4 roundrectangle 3,3 284,76 10,10",
            *bmp(out(stage, "data/images/debugmode/debugmode_waku.bmp")))
    convert("-size", "256x128", "xc:" + KEY, "+antialias",
            "-draw", "fill #203048 stroke none roundrectangle 8,8 247,56 8,8 roundrectangle 8,72 247,120 8,8",
            "-antialias", "-font", font, "-pointsize", "24", "-fill", "#ffffff",
            "-annotate", "+100+41", "はい", "-annotate", "+88+105", "いいえ",
            *bmp(out(stage, "data/images/debugmode/debugmode_text.bmp")))


def menu_sprites(stage, tools):
    """Sprite set 4 (four chapter cards of 369 x 138 and two arrows of 27 x 53),
    set 5 (five load items of 361 x 52), set 6 (two gallery items of 352 x 120),
    all keyed; set 7 (the music titles, 450 x 30, plain and selected) with alpha."""
    font = font_file("IPAGothic")
    args = ["-size", "369x552", "xc:" + KEY, "+antialias"]
    for i in range(4):
        y = 138 * i
        args += ["-draw", f"fill {hue(40 * i + 7)} stroke #f0e0a0 stroke-width 3 "
                          f"roundrectangle 2,{y + 2} 366,{y + 135} 12,12",
                 "-antialias", "-font", font, "-pointsize", "40", "-fill", "#ffffff",
                 "-annotate", f"+110+{y + 84}", f"第{i + 1}章", "+antialias"]
    convert(*args, *bmp(out(stage, "data/images/select/select_cards.bmp")))
    convert("-size", "54x53", "xc:" + KEY, "+antialias",
            "-draw", "fill #f0d060 stroke #806010 stroke-width 2 polygon 23,4 3,26 23,48 "
                     "polygon 31,4 51,26 31,48",
            *bmp(out(stage, "data/images/select/select_arrows.bmp")))
    args = ["-size", "361x260", "xc:" + KEY, "+antialias"]
    for i, label in enumerate(["つづきから", "データ２", "データ３", "データ４", "データ５"]):
        y = 52 * i
        args += ["-draw", f"fill #203858 stroke #c0d0f0 stroke-width 2 roundrectangle 2,{y + 2} 358,{y + 49} 8,8",
                 "-antialias", "-font", font, "-pointsize", "24", "-fill", "#ffffff",
                 "-annotate", f"+24+{y + 35}", label, "+antialias"]
    convert(*args, *bmp(out(stage, "data/images/load/load_items.bmp")))
    args = ["-size", "352x240", "xc:" + KEY, "+antialias"]
    for i, label in enumerate(["CGギャラリー", "音楽鑑賞"]):
        y = 120 * i
        args += ["-draw", f"fill #2a2050 stroke #e0c070 stroke-width 4 roundrectangle 3,{y + 3} 348,{y + 116} 16,16",
                 "-antialias", "-font", font, "-pointsize", "36", "-fill", "#ffffff",
                 "-annotate", f"+60+{y + 74}", label, "+antialias"]
    convert(*args, *bmp(out(stage, "data/images/gallery/gallery_items.bmp")))
    args = ["-size", "450x600", "xc:none", "-font", font, "-pointsize", "20"]
    for k in range(20):
        row, selected = k % 10, k >= 10
        y = 30 * k
        if selected:
            args += ["-draw", f"fill #ffd04080 stroke none roundrectangle 0,{y + 1} 449,{y + 28} 6,6"]
        args += ["-fill", "#ffffff" if selected else "#c0d0c0",
                 "-annotate", f"+16+{y + 22}", f"{row + 1:02d}　{MUSIC_ROWS[row][1]}"]
    png = out(stage, "tmp/music_titles.png")
    convert(*args, "PNG32:" + png)
    run([tools["kzbwrite"], png, out(stage, "data/images/gallery/music_titles.kzb")])


def gallery_music(stage, tools):
    """BGM entries 3 to 11: a held chord with its own tone and tremolo each."""
    for n, (f, rate) in PIECES.items():
        sounds.sox_new(out(stage, f"sound/bgm/bgm_piece{n:02d}.wav"), "synth", "4", "sine", str(f), "synth", "4",
                       "sine", "mix", str(f * 3 // 2), "tremolo", str(rate), "40", "fade", "0.2", "4", "0.5",
                       "vol", "0.5")


JOBS = [cg_pictures, menu_screens, menu_sprites, gallery_music]
LATE_JOBS = [cg_thumbnails]

"""The trial banners', bubbles' and panels' demo data: the speech bubbles of
sprite set 3, the banner halves and captions of the fixed-text set, the
sound effects 9 to 22 and the voices 5 to 7."""

import math

from pictures import KEY, bmp, convert, font_file, out, run
import sounds

# Sprite set 3: "wait", "objection", "present", each 256 x 128.
BUBBLES = [("待った！", "#3060c0"), ("異議あり！", "#c03020"), ("くらえ！", "#208040")]


def trial_bubbles(stage, tools):
    """The bubble set: three jagged shouting bubbles side by side, keyed on
    magenta, each with its word in heavy letters."""
    font = font_file("IPAGothic")
    args = ["-size", f"{256 * len(BUBBLES)}x128", "xc:" + KEY, "+antialias"]
    for i, (word, colour) in enumerate(BUBBLES):
        x = 256 * i
        points = []
        for k in range(16):
            # a star of 16 points around the bubble's middle
            rx, ry = (124, 62) if k % 2 == 0 else (100, 44)
            a = 2 * math.pi * k / 16
            points.append(f"{x + 128 + int(rx * math.cos(a))},{64 + int(ry * math.sin(a))}")
        args += ["-draw", f"fill #ffffff stroke {colour} stroke-width 4 polygon {' '.join(points)}",
                 "-font", font, "-pointsize", "30", "-fill", colour, "-stroke", "#202020",
                 "-strokewidth", "1", "-annotate", f"+{x + 128 - 15 * len(word) // 3 * 2}+76", word,
                 "-stroke", "none"]
    convert(*args, *bmp(out(stage, "data/images/sprite/hukidasi.bmp")))


def trial_banners(stage, tools):
    """The banner halves (205 x 100, keyed: testimony in deep blue, cross-
    examination in deep red, each left half with a slanted right end) and
    the two captions (374 x 36, alpha: "証言開始", "尋問開始")."""
    args = ["-size", "410x200", "xc:" + KEY, "+antialias"]
    for row, (fill, edge) in enumerate([("#1c3470", "#e0c060"), ("#6a1820", "#e0c060")]):
        y = 100 * row
        # The bar spans rows 24 to 98, so that the caption (drawn at + 64,
        # 36 high) stands inside it.
        args += ["-draw", f"fill {fill} stroke {edge} stroke-width 3 polygon 0,{y + 24} 204,{y + 24} "
                          f"184,{y + 98} 0,{y + 98}",
                 "-draw", f"fill {fill} stroke {edge} stroke-width 3 polygon 225,{y + 24} 409,{y + 24} "
                          f"409,{y + 98} 205,{y + 98}"]
    convert(*args, *bmp(out(stage, "data/images/sprite/banner.bmp")))
    font = font_file("IPAMincho")
    png = out(stage, "tmp/banner_caption.png")
    convert("-size", "374x72", "xc:none", "-font", font, "-pointsize", "30", "-fill", "#fff4c0",
            "-stroke", "#fff4c0", "-strokewidth", "0.8", "-gravity", "north", "-annotate", "+0+2", "～証言開始～",
            "-annotate", "+0+38", "～尋問開始～",
            "(", "+clone", "-alpha", "extract", "-blur", "0x2", "-level", "0,50%", "-background", "#000000",
            "-alpha", "shape", ")", "+swap", "-compose", "over", "-composite", "PNG32:" + png)
    run([tools["kzbwrite"], png, out(stage, "data/images/sprite/banner_caption.kzb")])


# Sound effects 9 to 22 (sox synth arguments); 20 the gauge's loss, 21 and
# 22 the banner's arrival and leaving.
EFFECTS = [
    ("se_blip_low", ["synth", "0.08", "sine", "600", "fade", "0", "0.08", "0.05"]),
    ("se_swish", ["synth", "0.25", "whitenoise", "highpass", "2000", "fade", "q", "0.05", "0.25", "0.15"]),
    ("se_thud", ["synth", "0.3", "sine", "80-40", "fade", "0", "0.3", "0.25"]),
    ("se_ding", ["synth", "0.6", "sine", "1568", "fade", "0", "0.6", "0.5"]),
    ("se_buzz", ["synth", "0.3", "square", "120", "vol", "0.4"]),
    ("se_rise", ["synth", "0.4", "sine", "300-1200", "fade", "0", "0.4", "0.1"]),
    ("se_fall", ["synth", "0.4", "sine", "1200-300", "fade", "0", "0.4", "0.1"]),
    ("se_pop", ["synth", "0.05", "sine", "700-200"]),
    ("se_knock", ["synth", "0.1", "brownnoise", "lowpass", "400", "fade", "0", "0.1", "0.08"]),
    ("se_sparkle", ["synth", "0.5", "sine", "2000-3000", "tremolo", "20", "60", "fade", "0", "0.5", "0.4"]),
    ("se_hum", ["synth", "0.5", "sine", "220", "fade", "q", "0.1", "0.5", "0.2", "vol", "0.5"]),
    ("se_loss", ["synth", "0.7", "square", "440-110", "fade", "0", "0.7", "0.3", "vol", "0.5"]),
    ("se_banner_in", ["synth", "0.5", "pinknoise", "lowpass", "3000", "fade", "0.1", "0.5", "0.3"]),
    ("se_banner_out", ["synth", "0.4", "pinknoise", "highpass", "800", "fade", "0", "0.4", "0.3"]),
]


def trial_effects(stage, tools):
    for name, synth in EFFECTS:
        sounds.sox_new(out(stage, f"archive/se/{name}.wav"), *synth, "vol", "0.6")


# Voices 5 to 7: the second prosecutor's wait, objection and present.
VOICES = [
    ("voice_prosecutor2_hold", "en-gb+m3", 35, 160, "Hold it!"),
    ("voice_prosecutor2_objection", "en-gb+m3", 35, 160, "Objection!"),
    ("voice_prosecutor2_present", "en-gb+m3", 35, 160, "Take that!"),
]


def trial_voices(stage, tools):
    sounds.voices(stage, tools, VOICES)


JOBS = [trial_bubbles, trial_banners, trial_effects, trial_voices]

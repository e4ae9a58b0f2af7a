"""The demo's sounds: effects and music synthesised with sox, voices spoken
by espeak-ng, an MP3 made with ffmpeg, a MIDI file of our own and the
opening movie (MPEG-1 with MPEG audio)."""

import os
import subprocess

import midi


def run(cmd):
    # sox -R: the dither and the noise generators are seeded alike on every
    # run, so every build makes the same sounds (the replays hash the mix).
    if cmd[0] == "sox":
        cmd = ["sox", "-R", *cmd[1:]]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def out(stage, rel):
    path = os.path.join(stage, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def sox_new(path, *effects, rate=22050, channels=1, bits=16, encoding=None):
    fmt = ["-r", str(rate), "-c", str(channels)]
    if bits:
        fmt += ["-b", str(bits)]
    if encoding:
        fmt += ["-e", encoding]
    run(["sox", "-n", *fmt, path, *effects])


# Effects go into the effect archive (its folder is not written to disk).
def effects(stage, tools):
    se = lambda name: out(stage, f"archive/se/{name}.wav")  # noqa: E731
    # a short click
    sox_new(se("se_click"), "synth", "0.05", "square", "1800", "fade", "0", "0.05", "0.04", "vol", "0.4")
    # a page turning: filtered noise
    sox_new(se("se_page"), "synth", "0.28", "pinknoise", "highpass", "1200", "fade", "q", "0.03", "0.28", "0.2",
            "vol", "0.5")
    # the gavel: a low knock and a wooden click
    sox_new(se("se_gavel"), "synth", "0.4", "sine", "110-60", "synth", "0.4", "brownnoise", "mix",
            "fade", "0", "0.4", "0.36", "vol", "0.9", rate=44100)
    # the court record's page: a short soft slide of paper
    sox_new(se("se_record"), "synth", "0.18", "pinknoise", "bandpass", "2500", "1500", "fade", "q", "0.02", "0.18",
            "0.12", "vol", "1.0")
    # the shock of a shout bubble: a falling square sweep over noise, stereo
    sox_new(se("se_shock"), "synth", "0.6", "square", "1400-180", "synth", "0.6", "whitenoise", "mix",
            "fade", "0", "0.6", "0.45", "vol", "0.5", rate=44100, channels=2)
    # the type-writer's blip
    sox_new(se("se_type"), "synth", "0.03", "sine", "1300", "fade", "0", "0.03", "0.02", "vol", "0.5")
    # a chime (IMA ADPCM)
    sox_new(se("se_chime"), "synth", "1.0", "sine", "880", "synth", "1.0", "sine", "mix", "1320",
            "fade", "0", "1.0", "0.9", "vol", "0.5", bits=4, encoding="ima-adpcm")
    # the crowd's murmur, for looping (MS ADPCM); a background under the
    # lobby's talk, a little below the courtroom music's level (about -23 dB
    # RMS against the music's -22)
    sox_new(se("se_crowd"), "synth", "3.0", "brownnoise", "lowpass", "700", "tremolo", "3", "40",
            "fade", "0.05", "3.0", "0.05", "vol", "0.16", bits=4, encoding="ms-adpcm")
    # footsteps (8-bit)
    sox_new(se("se_steps"), "synth", "0.12", "sine", "140-70", "pad", "0", "0.2", "repeat", "3", "vol", "0.8",
            rate=11025, bits=8, encoding="unsigned-integer")


def system_sounds(stage, tools):
    sox_new(out(stage, "sound/system/sys_move.wav"), "synth", "0.04", "sine", "1000", "vol", "0.4")
    sox_new(out(stage, "sound/system/sys_decide.wav"), "synth", "0.08", "sine", "880", ":", "synth", "0.12",
            "sine", "1320", "vol", "0.4")
    sox_new(out(stage, "sound/system/sys_cancel.wav"), "synth", "0.12", "sine", "660-330", "vol", "0.4")


VOICES = [
    # file, espeak voice, pitch, speed, text
    ("voice_judge_order", "en-us", 25, 140, "Order! Order in the court!"),
    ("voice_lawyer_objection", "en-us", 55, 165, "Objection!"),
    ("voice_prosecutor_call", "en-gb", 45, 150, "The prosecution calls its witness."),
    ("voice_witness_saw", "en-us+f3", 60, 150, "I saw him at nine o'clock. I am sure of it."),
    ("voice_lawyer_hold", "en-us", 55, 170, "Hold it!"),
    ("voice_judge_verdict", "en-us", 25, 130, "This court finds the defendant not guilty."),
    ("voice_lawyer_present", "en-us", 55, 170, "Take that!"),
    ("voice_prosecutor_hold", "en-gb", 45, 160, "Hold it!"),
    ("voice_prosecutor_objection", "en-gb", 45, 160, "Objection!"),
]


def voices(stage, tools, lines=VOICES):
    for name, voice, pitch, speed, text in lines:
        raw = out(stage, f"tmp/{name}.wav")
        run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", raw, text])
        run(["sox", raw, "-r", "22050", "-c", "1", "-b", "16", out(stage, f"sound/voice/{name}.wav"),
             "gain", "-n", "-3"])


CHORDS = [  # the courtroom's loop: a slow progression of plucked chords
    ("A2", "E3", "A3", "C4", "E4"), ("F2", "C3", "F3", "A3", "C4"),
    ("D2", "A2", "D3", "F3", "A3"), ("E2", "B2", "E3", "G#3", "B3"),
]


def plucked_chords(stage, name, chords, seconds, vol, reverb, length, gain):
    """sound/bgm/bgm_<name>.wav: each chord plucked for `seconds`, at `vol`,
    joined, with reverb, faded in and out over `length` seconds and
    normalised to `gain` dB."""
    parts = []
    for i, chord in enumerate(chords):
        part = out(stage, f"tmp/{name}_{i}.wav")
        effects = ["synth", seconds]
        for note in chord:
            effects += ["pluck", note]
        run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", part, *effects, "vol", vol])
        parts.append(part)
    run(["sox", *parts, out(stage, f"sound/bgm/bgm_{name}.wav"), "reverb", reverb, "fade", "0.02", length, "0.3",
         "gain", "-n", gain])


def bgm_court(stage, tools):
    plucked_chords(stage, "court", CHORDS * 2, "2.0", "0.35", "30", "16", "-3")


LOST_CHORDS = [  # the lost trial's loop: low minor chords, slowly plucked
    ("D2", "A2", "D3", "F3"), ("A#1", "F2", "A#2", "D3"), ("G1", "D2", "G2", "A#2"), ("A1", "E2", "A2", "C#3"),
]


def bgm_lost(stage, tools):
    """BGM 12, under the pages of a lost trial: four minor chords of three
    seconds, made to loop."""
    plucked_chords(stage, "lost", LOST_CHORDS, "3.0", "0.3", "50", "12", "-6")


def bgm_tension(stage, tools):
    """A pulsing bass ostinato with a ticking clock, as MP3."""
    wav = out(stage, "tmp/tension.wav")
    notes = ["A1", "A1", "C2", "A1", "A1", "D2", "A1", "E2"]
    parts = []
    for i, n in enumerate(notes * 3):
        part = out(stage, f"tmp/tension_{i}.wav")
        run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", part, "synth", "0.5", "sawtooth", n,
             "synth", "0.5", "sine", "mix", "2000", "lowpass", "900", "fade", "0", "0.5", "0.35", "vol", "0.5"])
        parts.append(part)
    run(["sox", *parts, wav])
    run(["ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", wav, "-c:a", "libmp3lame", "-b:a", "128k",
         out(stage, "sound/bgm/bgm_tension.mp3")])


def bgm_theme(stage, tools):
    with open(out(stage, "sound/bgm/bgm_theme.mid"), "wb") as f:
        f.write(midi.theme())


def movie(stage, tools):
    """Four seconds: the title card zooming in and fading, with a chord."""
    still = os.path.join(stage, "tmp/title.png")
    jingle = out(stage, "tmp/jingle.wav")
    run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", jingle, "synth", "4", "pluck", "C3", "pluck", "G3",
         "pluck", "C4", "pluck", "E4", "vol", "0.5", "fade", "0", "4", "1"])
    run(["ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-loop", "1", "-framerate", "30", "-i", still,
         "-i", jingle, "-t", "4",
         "-vf", "zoompan=z='1+0.0015*on':d=1:x='iw/2-iw/zoom/2':y='ih/2-ih/zoom/2':s=320x240:fps=30,"
                "fade=t=in:st=0:d=0.5,fade=t=out:st=3.4:d=0.6,format=yuv420p",
         "-c:v", "mpeg1video", "-q:v", "4", "-c:a", "mp2", "-b:a", "128k", "-f", "mpeg",
         out(stage, "movie/dorvmovie_high.mpg")])


# The movie needs the title card from the pictures; it runs after them.
JOBS = [effects, system_sounds, voices, bgm_court, bgm_lost, bgm_tension, bgm_theme]
LATE_JOBS = [movie]

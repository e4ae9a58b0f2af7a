"""A small Standard MIDI File writer and the demo's theme tune."""

import struct

TICKS = 480  # ticks per quarter note


def _var_len(value):
    """A MIDI variable-length quantity."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def _track(events):
    """events: list of (absolute tick, bytes). Returns one MTrk chunk."""
    events = sorted(events, key=lambda e: e[0])
    data = bytearray()
    now = 0
    for tick, payload in events:
        data += _var_len(tick - now) + payload
        now = tick
    data += _var_len(0) + b"\xff\x2f\x00"  # end of track
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def _notes(channel, notes, velocity):
    """notes: list of (start tick, length in ticks, key)."""
    events = []
    for start, length, key in notes:
        events.append((start, bytes([0x90 | channel, key, velocity])))
        events.append((start + length - 1, bytes([0x80 | channel, key, 0])))
    return events


def theme():
    """The demo's closing theme: melody, chords, bass and a light beat, eight
    bars in C major at 112 beats a minute."""
    q = TICKS
    tempo = 60_000_000 // 112
    conductor = [
        (0, b"\xff\x03" + _var_len(5) + b"Theme"),
        (0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
        (0, b"\xff\x58\x04\x04\x02\x18\x08"),
    ]
    # melody (channel 0, trumpet-like brass)
    tune = [
        (72, 1), (74, 1), (76, 2), (79, 1), (77, 1), (76, 2),
        (74, 1), (76, 1), (77, 2), (76, 1), (74, 1), (72, 2),
        (72, 1), (74, 1), (76, 2), (79, 1), (81, 1), (79, 2),
        (77, 1), (76, 1), (74, 1), (71, 1), (72, 4),
    ]
    melody = []
    t = 0
    for key, beats in tune:
        melody.append((t, beats * q, key))
        t += beats * q
    chords_by_bar = [(60, 64, 67), (65, 69, 72), (62, 65, 69), (67, 71, 74),
                     (60, 64, 67), (65, 69, 72), (67, 71, 74), (60, 64, 67)]
    chords = []
    bass = []
    drums = []
    for bar, chord in enumerate(chords_by_bar):
        start = bar * 4 * q
        for key in chord:
            chords.append((start, 4 * q, key - 12))
        root = chord[0] - 24
        for beat in range(4):
            bass.append((start + beat * q, q // 2, root if beat % 2 == 0 else root + 7))
            drums.append((start + beat * q, q // 4, 36 if beat % 2 == 0 else 38))
            drums.append((start + beat * q + q // 2, q // 4, 42))
    track1 = [(0, b"\xc0\x38")] + _notes(0, melody, 100)          # trumpet
    track2 = [(0, b"\xc1\x30")] + _notes(1, chords, 60)           # strings
    track3 = [(0, b"\xc2\x21")] + _notes(2, bass, 90)             # finger bass
    track4 = _notes(9, drums, 70)                                 # drums
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 5, TICKS)
    return header + b"".join(_track(t) for t in (conductor, track1, track2, track3, track4))


if __name__ == "__main__":
    import sys

    with open(sys.argv[1], "wb") as f:
        f.write(theme())

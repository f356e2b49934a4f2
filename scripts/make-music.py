#!/usr/bin/env python3
"""Makes the program's own background music and ambient sounds (resources/snd/).

Every piece is synthesised here from a fixed seed: soft pads, a plucked string and a low
drone in a minor mode for the music (0.mp3 the short start piece, 1.mp3 to 11.mp3), wind,
a fire and a night for the ambient sounds (A1.mp3 to A3.mp3). The files are encoded with
the system's libmp3lame (mono, 22050 Hz, 32 kbit/s) so that they stay small.

Needs Python 3 and libmp3lame (Debian: libmp3lame0). Run it from anywhere.
"""

import array
import ctypes
import ctypes.util
import math
import os
import random

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "snd")


# --- encoding -----------------------------------------------------------------------------

def encode_mp3(samples, path):
    lame = ctypes.CDLL(ctypes.util.find_library("mp3lame") or "libmp3lame.so.0")
    lame.lame_init.restype = ctypes.c_void_p
    gfp = ctypes.c_void_p(lame.lame_init())
    lame.lame_set_in_samplerate(gfp, RATE)
    lame.lame_set_out_samplerate(gfp, RATE)
    lame.lame_set_num_channels(gfp, 1)
    lame.lame_set_mode(gfp, 3)  # mono
    lame.lame_set_brate(gfp, 32)
    lame.lame_set_quality(gfp, 5)
    if lame.lame_init_params(gfp) < 0:
        raise RuntimeError("lame_init_params failed")
    pcm = array.array("h", samples)
    n = len(pcm)
    buf_size = int(1.25 * n + 7200)
    mp3 = ctypes.create_string_buffer(buf_size)
    src = (ctypes.c_short * n).from_buffer(pcm)
    written = lame.lame_encode_buffer(gfp, src, src, n, mp3, buf_size)
    if written < 0:
        raise RuntimeError("lame_encode_buffer failed: %d" % written)
    data = mp3.raw[:written]
    tail = ctypes.create_string_buffer(7200)
    flushed = lame.lame_encode_flush(gfp, tail, 7200)
    data += tail.raw[:max(flushed, 0)]
    lame.lame_close(gfp)
    with open(path, "wb") as f:
        f.write(data)


def to_pcm(mix, gain=0.8):
    peak = max(1e-9, max(abs(v) for v in mix))
    scale = 32767 * gain / peak
    return [int(max(-32767, min(32767, v * scale))) for v in mix]


def fade(mix, seconds_in=1.5, seconds_out=2.5):
    n = len(mix)
    a, b = int(seconds_in * RATE), int(seconds_out * RATE)
    for i in range(min(a, n)):
        mix[i] *= i / a
    for i in range(min(b, n)):
        mix[n - 1 - i] *= i / b
    return mix


# --- instruments ----------------------------------------------------------------------------

def freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def add_pad(mix, start, length, midi_notes, level):
    """A soft chord: detuned sines with slow attack and release."""
    s0, n = int(start * RATE), int(length * RATE)
    attack, release = int(0.8 * RATE), int(1.2 * RATE)
    for note in midi_notes:
        for detune in (-0.12, 0.12):
            f = freq(note + detune)
            w = 2 * math.pi * f / RATE
            for i in range(n):
                if s0 + i >= len(mix):
                    break
                env = min(1.0, i / attack, (n - i) / release) if n > 0 else 0
                mix[s0 + i] += level * env * (math.sin(w * i) + 0.25 * math.sin(2 * w * i))


def add_pluck(mix, start, midi, level, rng, seconds=1.6):
    """A plucked string (Karplus-Strong)."""
    period = max(2, int(RATE / freq(midi)))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    s0, n = int(start * RATE), int(seconds * RATE)
    idx = 0
    for i in range(n):
        if s0 + i >= len(mix):
            break
        v = buf[idx]
        nxt = buf[(idx + 1) % period]
        buf[idx] = 0.996 * 0.5 * (v + nxt)
        idx = (idx + 1) % period
        mix[s0 + i] += level * v


def add_drone(mix, midi, level):
    w = 2 * math.pi * freq(midi) / RATE
    lfo = 2 * math.pi * 0.15 / RATE
    for i in range(len(mix)):
        mix[i] += level * (0.7 + 0.3 * math.sin(lfo * i)) * math.sin(w * i)


# --- pieces -----------------------------------------------------------------------------------

MODES = {
    "aeolian": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
}
PROGRESSIONS = [[0, 5, 2, 6], [0, 3, 4, 0], [0, 6, 5, 4], [0, 2, 3, 4], [0, 5, 3, 4]]


def chord(root, mode, degree, octave=0):
    scale = MODES[mode]
    notes = []
    for step in (0, 2, 4):
        d = degree + step
        notes.append(root + 12 * (octave + d // 7) + scale[d % 7])
    return notes


def music_piece(seed, seconds=26.0):
    rng = random.Random(seed)
    mode = rng.choice(list(MODES))
    root = rng.choice([50, 52, 53, 55, 57])  # D, E, F, G, A
    progression = rng.choice(PROGRESSIONS)
    bar = rng.choice([3.0, 3.5, 4.0])
    mix = [0.0] * int(seconds * RATE)
    add_drone(mix, root - 12, 0.10)
    t, k = 0.0, 0
    while t < seconds - 1.0:
        degree = progression[k % len(progression)]
        notes = chord(root, mode, degree)
        add_pad(mix, t, bar + 0.6, notes, 0.05)
        # A broken chord on the string, now and then a passing note of the mode.
        steps = rng.choice([4, 6, 8])
        for j in range(steps):
            if rng.random() < 0.85:
                pick = notes[j % 3] + 12
                if rng.random() < 0.2:
                    pick = root + 12 + MODES[mode][rng.randrange(7)]
                add_pluck(mix, t + j * bar / steps, pick, 0.22, rng)
        t += bar
        k += 1
    return fade(mix)


def start_piece():
    rng = random.Random(100)
    seconds = 7.0
    mix = [0.0] * int(seconds * RATE)
    root = 50
    add_pad(mix, 0.0, 6.5, chord(root, "dorian", 0), 0.06)
    for j, note in enumerate([0, 3, 7, 10, 12, 15, 19, 24]):
        add_pluck(mix, 0.2 + j * 0.28, root + 12 + note, 0.25, rng, 2.5)
    add_pluck(mix, 2.6, root + 24, 0.3, rng, 3.5)
    return fade(mix, 0.05, 2.0)


def lowpass(samples, alpha):
    out, y = [], 0.0
    for v in samples:
        y += alpha * (v - y)
        out.append(y)
    return out


def ambient_wind(seconds=30.0):
    rng = random.Random(201)
    n = int(seconds * RATE)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    soft = lowpass(lowpass(noise, 0.04), 0.06)
    lfo1, lfo2 = 2 * math.pi * 0.07 / RATE, 2 * math.pi * 0.19 / RATE
    mix = [v * (0.55 + 0.3 * math.sin(lfo1 * i) + 0.15 * math.sin(lfo2 * i)) for i, v in enumerate(soft)]
    return fade(mix, 2.0, 2.0)


def ambient_fire(seconds=30.0):
    rng = random.Random(202)
    n = int(seconds * RATE)
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 0.08)
    mix = [0.35 * v for v in noise]
    # Crackles: short decaying bursts at random moments.
    for _ in range(int(seconds * 9)):
        s = rng.randrange(n)
        amp = rng.uniform(0.3, 1.0)
        for i in range(int(0.012 * RATE)):
            if s + i >= n:
                break
            mix[s + i] += amp * rng.uniform(-1, 1) * math.exp(-i / (0.002 * RATE))
    return fade(mix, 2.0, 2.0)


def ambient_night(seconds=30.0):
    rng = random.Random(203)
    n = int(seconds * RATE)
    mix = [0.12 * v for v in lowpass([rng.uniform(-1, 1) for _ in range(n)], 0.03)]
    # Crickets: trains of short high chirps.
    t = 0.3
    while t < seconds - 1:
        f = rng.uniform(3800, 4600)
        w = 2 * math.pi * f / RATE
        for c in range(rng.randint(3, 6)):
            s = int((t + c * 0.06) * RATE)
            for i in range(int(0.035 * RATE)):
                if s + i >= n:
                    break
                env = math.sin(math.pi * i / (0.035 * RATE))
                mix[s + i] += 0.25 * env * math.sin(w * i)
        t += rng.uniform(0.6, 1.6)
    return fade(mix, 2.0, 2.0)


def main():
    os.makedirs(OUT, exist_ok=True)
    encode_mp3(to_pcm(start_piece()), os.path.join(OUT, "0.mp3"))
    for n in range(1, 12):
        encode_mp3(to_pcm(music_piece(seed=n)), os.path.join(OUT, "%d.mp3" % n))
    encode_mp3(to_pcm(ambient_wind(), 0.5), os.path.join(OUT, "A1.mp3"))
    encode_mp3(to_pcm(ambient_fire(), 0.5), os.path.join(OUT, "A2.mp3"))
    encode_mp3(to_pcm(ambient_night(), 0.5), os.path.join(OUT, "A3.mp3"))


if __name__ == "__main__":
    main()

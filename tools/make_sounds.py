#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/sounds/.

Every clip is built from sine partials and filtered noise, shaped with short
attack/decay envelopes so nothing clicks, and written as mono 44.1 kHz OGG
Vorbis (encoded by oggenc from the Debian package vorbis-tools). The random
parts use fixed seeds, so running this again gives the same files byte for byte.

    python3 tools/make_sounds.py [--out assets/sounds] [--only Click,CoinFly]
"""

import argparse
import subprocess
import tempfile
import math
import os
import random
import struct
import sys
import wave
import zlib

RATE = 44100
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------
# Building blocks. A signal is a plain list of floats at RATE, roughly -1..1.

def samples(seconds):
    return max(1, int(round(seconds * RATE)))


def silence(seconds):
    return [0.0] * samples(seconds)


def mix_into(dest, src, at=0.0, gain=1.0):
    """Adds src into dest starting at `at` seconds, growing dest if needed."""
    start = int(round(at * RATE))
    end = start + len(src)
    if end > len(dest):
        dest.extend([0.0] * (end - len(dest)))
    for i, v in enumerate(src):
        dest[start + i] += v * gain
    return dest


def envelope(n, attack, decay, hold=0.0):
    """Smooth attack (raised cosine), optional hold, then exponential decay
    with time constant `decay`; the last part fades gently to exactly zero so
    a note cut short never clicks."""
    a = max(1, samples(attack))
    h = samples(hold) if hold > 0 else 0
    tail = max(1, min(n // 3, samples(0.04)))
    out = []
    for i in range(n):
        if i < a:
            v = 0.5 - 0.5 * math.cos(math.pi * i / a)
        elif i < a + h:
            v = 1.0
        else:
            v = math.exp(-(i - a - h) / (decay * RATE))
        if i >= n - tail:
            v *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / tail)
        out.append(v)
    return out


def tone(freq, seconds, attack=0.004, decay=0.1, hold=0.0, glide_to=None, glide_time=None,
         partials=((1.0, 1.0),), vibrato=0.0, vibrato_rate=5.5, phase=0.0):
    """A pitched note. `partials` lists (frequency ratio, amplitude); higher
    partials die away faster, as they do on struck metal and glass.
    `glide_to` bends the pitch exponentially towards another frequency."""
    n = samples(seconds)
    env = envelope(n, attack, decay, hold)
    out = [0.0] * n
    gt = glide_time if glide_time else seconds
    for ratio, amp in partials:
        ph = phase
        # extra damping for overtones on top of the shared envelope
        damp = (math.sqrt(ratio) - 1.0) / decay if ratio > 1.0 else 0.0
        for i in range(n):
            t = i / RATE
            f = freq
            if glide_to is not None:
                k = min(1.0, t / gt)
                f = freq * (glide_to / freq) ** k
            if vibrato:
                f *= 1.0 + vibrato * math.sin(TAU * vibrato_rate * t)
            ph += TAU * f * ratio / RATE
            out[i] += amp * math.sin(ph) * math.exp(-t * damp)
    return [v * e for v, e in zip(out, env)]


def bell(freq, seconds, decay=0.25, bright=1.0):
    """Glassy chime: fundamental, a soft octave and two inharmonic overtones."""
    return tone(freq, seconds, attack=0.002, decay=decay,
                partials=((1.0, 1.0), (2.0, 0.35 * bright), (2.76, 0.18 * bright), (5.40, 0.07 * bright)))


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


def svf(signal, cutoff, q=0.7, mode="band"):
    """State-variable filter (trapezoidal form, stable at any setting).
    `cutoff` is a number or a function of time in seconds."""
    ic1 = ic2 = 0.0
    k = 1.0 / q
    out = []
    for i, v0 in enumerate(signal):
        fc = cutoff(i / RATE) if callable(cutoff) else cutoff
        fc = min(max(fc, 20.0), RATE * 0.45)
        g = math.tan(math.pi * fc / RATE)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = v0 - ic2
        band = a1 * ic1 + a2 * v3
        low = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * band - ic1
        ic2 = 2.0 * low - ic2
        if mode == "low":
            out.append(low)
        elif mode == "high":
            out.append(v0 - k * band - low)
        else:
            out.append(k * band)
    return out


def sweep(start, end, seconds):
    """Exponential frequency sweep as a function of time."""
    return lambda t: start * (end / start) ** min(1.0, t / seconds)


def whoosh(rng, seconds, start, end, q):
    """Noise through two band-pass stages gliding from `start` to `end` Hz:
    the moving band is what the ear hears as air rushing past."""
    band = sweep(start, end, seconds)
    return svf(svf(noise(rng, seconds), band, q=q), band, q=q)


def shaped(signal, attack, decay, hold=0.0):
    env = envelope(len(signal), attack, decay, hold)
    return [v * e for v, e in zip(signal, env)]


def swell(signal, peak_at):
    """Rises smoothly to full level at `peak_at` (0..1 of the length) and
    falls smoothly back to silence: the shape of a swish or whoosh."""
    n = len(signal)
    p = max(1, int(n * peak_at))
    out = []
    for i, v in enumerate(signal):
        if i < p:
            e = math.sin(0.5 * math.pi * i / p) ** 2
        else:
            e = math.cos(0.5 * math.pi * (i - p) / max(1, n - p)) ** 2
        out.append(v * e)
    return out


def sparkle(rng, seconds, count, low=3500.0, high=7500.0, start=0.0, spread=None, level=0.25):
    """A scatter of tiny high pings, like glitter catching light."""
    out = silence(seconds)
    spread = spread if spread is not None else seconds - start - 0.06
    for _ in range(count):
        at = start + rng.random() * max(0.0, spread)
        f = rng.uniform(low, high)
        ping = tone(f, 0.07, attack=0.001, decay=rng.uniform(0.012, 0.03),
                    partials=((1.0, 1.0), (1.5, 0.2)))
        mix_into(out, ping, at, level * rng.uniform(0.5, 1.0))
    return out[:samples(seconds)]


def note(name):
    """Frequency of a note such as "C6" or "F#5" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


# ---------------------------------------------------------------------------
# The sounds. Each returns (signal, peak level in dBFS).

def click(rng):
    body = tone(2300.0, 0.035, attack=0.0008, decay=0.006, partials=((1.0, 1.0), (1.9, 0.3)))
    tick = shaped(svf(noise(rng, 0.035), 3200.0, q=1.2), 0.0005, 0.004)
    return mix_into(body, tick, 0.0, 0.6), -10.0


def coin_fly(rng):
    ding = tone(note("E7"), 0.12, attack=0.0015, decay=0.035,
                partials=((1.0, 1.0), (2.0, 0.25), (3.0, 0.08)))
    return ding, -9.0


def coin_plus(rng):
    out = silence(0.45)
    mix_into(out, bell(note("B6"), 0.10, decay=0.04), 0.0, 0.8)
    mix_into(out, bell(note("E7"), 0.38, decay=0.11), 0.07, 1.0)
    mix_into(out, sparkle(rng, 0.45, 9, 5000.0, 9000.0, start=0.09, spread=0.28, level=0.22))
    return out, -5.0


def correct(rng):
    out = silence(0.62)
    for i, (name, length, decay) in enumerate((("C6", 0.3, 0.12), ("E6", 0.3, 0.12), ("G6", 0.4, 0.16))):
        at = 0.11 * i
        mix_into(out, bell(note(name), length, decay=decay, bright=0.8), at, 0.8)
        # a quiet octave above makes the chime sound bright and happy
        mix_into(out, tone(note(name) * 2.0, length, attack=0.003, decay=decay * 0.6), at, 0.12)
    return out, -4.0


def brass(freq, seconds, level=1.0):
    """Soft horn: a few harmonics falling off, gentle attack, slight vibrato."""
    harmonics = tuple((float(h), 1.0 / (h ** 1.6)) for h in range(1, 8))
    return [v * level for v in tone(freq, seconds, attack=0.018, decay=0.5, hold=max(0.0, seconds - 0.25),
                                     partials=harmonics, vibrato=0.004, vibrato_rate=5.0)]


def got_award(rng):
    out = silence(1.05)
    # pickup notes, then a held major chord
    for at, name, length in ((0.0, "G4", 0.12), (0.11, "C5", 0.12), (0.22, "E5", 0.12)):
        mix_into(out, brass(note(name), length), at, 0.55)
    for name, level in (("C5", 0.45), ("E5", 0.4), ("G5", 0.45), ("C6", 0.3)):
        mix_into(out, brass(note(name), 0.72), 0.33, level)
    mix_into(out, bell(note("C7"), 0.5, decay=0.15), 0.33, 0.18)
    mix_into(out, sparkle(rng, 1.05, 14, 4000.0, 8500.0, start=0.38, spread=0.5, level=0.18))
    out = svf(out, 6000.0, q=0.7, mode="low")
    return out[:samples(1.05)], -4.0


def incorrect(rng):
    out = silence(0.42)
    for at, name, length in ((0.0, "E4", 0.16), (0.14, "C4", 0.28)):
        f = note(name)
        # each note starts a touch sharp and settles, which makes the soft "bonk"
        bonk = tone(f * 1.06, length, attack=0.004, decay=0.09 if at == 0.0 else 0.12,
                    glide_to=f, glide_time=0.03, partials=((1.0, 1.0), (2.0, 0.18), (3.0, 0.05)))
        mix_into(out, bonk, at, 1.0)
    return svf(out, 1800.0, q=0.7, mode="low"), -6.0


def letter_pop(rng, start, end):
    pop = tone(start, 0.08, attack=0.002, decay=0.022, glide_to=end, glide_time=0.04,
               partials=((1.0, 1.0), (2.0, 0.12)))
    puff = shaped(svf(noise(rng, 0.08), (start + end) * 1.5, q=1.5), 0.001, 0.006)
    return mix_into(pop, puff, 0.0, 0.12), -8.0


def letter_add(rng):
    return letter_pop(rng, 520.0, 980.0)


def letter_remove(rng):
    return letter_pop(rng, 900.0, 430.0)


def power_expose_letter(rng):
    length = 0.75
    out = silence(length)
    scale = ("C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7", "G7")
    for i, name in enumerate(scale):
        at = 0.045 * i
        f = note(name) * (1.0 + rng.uniform(-0.002, 0.002))
        mix_into(out, bell(f, 0.3, decay=0.09, bright=0.5), at, 0.45)
        mix_into(out, bell(f * 1.004, 0.3, decay=0.09, bright=0.3), at + 0.004, 0.2)  # chorus
    air = svf(noise(rng, length), sweep(3000.0, 9000.0, length), q=2.0)
    mix_into(out, swell(air, 0.55), 0.0, 0.18)
    mix_into(out, sparkle(rng, length, 12, 6000.0, 10000.0, start=0.25, spread=0.4, level=0.15))
    return out, -5.0


def power_remove_letters(rng):
    length = 0.7
    out = swell(whoosh(rng, 0.42, 350.0, 3200.0, q=1.6), 0.6)
    out = [v * 0.9 for v in out]
    out.extend([0.0] * (samples(length) - len(out)))
    mix_into(out, sparkle(rng, length, 16, 4500.0, 9500.0, start=0.28, spread=0.34, level=0.3))
    for i, name in enumerate(("G6", "C7", "E7")):
        mix_into(out, bell(note(name), 0.25, decay=0.07, bright=0.4), 0.3 + 0.06 * i, 0.22)
    return out[:samples(length)], -5.0


def side_whoosh(rng, start, end):
    length = 0.24
    air = whoosh(rng, length, start, end, q=1.8)
    return swell(air, 0.55 if start < end else 0.4), -8.0


def side_bar_open(rng):
    return side_whoosh(rng, 380.0, 2600.0)


def side_bar_close(rng):
    return side_whoosh(rng, 2600.0, 380.0)


def slot_spinning_wheel(rng):
    out = silence(1.55)
    t, gap = 0.0, 0.038
    ticks = []
    while t < 1.4:
        ticks.append(t)
        t += gap
        gap *= 1.085  # the wheel loses speed with every peg it passes
    for i, at in enumerate(ticks):
        last = i == len(ticks) - 1
        pitch = 1650.0 * (1.0 + rng.uniform(-0.015, 0.015))
        tick = tone(pitch, 0.03, attack=0.0008, decay=0.006, partials=((1.0, 1.0), (2.3, 0.25)))
        snap = shaped(svf(noise(rng, 0.03), 2800.0, q=1.3), 0.0005, 0.003)
        mix_into(tick, snap, 0.0, 0.5)
        mix_into(out, tick, at, 1.0 if last else 0.8)
    return out, -7.0


def window_swish(rng, start, end):
    length = 0.3
    air = whoosh(rng, length, start, end, q=1.2)
    glide = tone(start * 0.5, length, attack=0.06, decay=0.12, glide_to=end * 0.5)
    out = swell(air, 0.6 if start < end else 0.35)
    mix_into(out, glide, 0.0, 0.12)
    return out, -9.0


def window_appear(rng):
    return window_swish(rng, 600.0, 1900.0)


def window_disappear(rng):
    return window_swish(rng, 1900.0, 600.0)


def buy_item(rng):
    out = silence(0.62)
    # drawer rattle, then two bright dings
    rattle = shaped(svf(noise(rng, 0.06), 4200.0, q=2.5), 0.001, 0.012)
    mix_into(out, rattle, 0.0, 0.35)
    mix_into(out, bell(note("E7"), 0.22, decay=0.06), 0.03, 0.75)
    mix_into(out, bell(note("A7") * 0.995, 0.55, decay=0.16), 0.13, 1.0)
    mix_into(out, bell(note("A6"), 0.5, decay=0.14, bright=0.4), 0.13, 0.3)
    return out[:samples(0.62)], -5.0


SOUNDS = {
    "BuyItem": buy_item,
    "Click": click,
    "CoinFly": coin_fly,
    "CoinPlus": coin_plus,
    "Correct": correct,
    "GotAward": got_award,
    "Incorrect": incorrect,
    "LetterAdd": letter_add,
    "LetterRemove": letter_remove,
    "PowerExposeLetter": power_expose_letter,
    "PowerRemoveLetters": power_remove_letters,
    "SideBarClose": side_bar_close,
    "SideBarOpen": side_bar_open,
    "SlotSpinningWheel": slot_spinning_wheel,
    "WindowAppear": window_appear,
    "WindowDisappear": window_disappear,
}


# ---------------------------------------------------------------------------
# Output

def finish(signal, peak_db):
    """Removes any DC offset, fades the very ends, and scales to the peak."""
    mean = sum(signal) / len(signal)
    out = [v - mean for v in signal]
    fade_in, fade_out = samples(0.001), samples(0.004)
    for i in range(min(fade_in, len(out))):
        out[i] *= i / fade_in
    for i in range(min(fade_out, len(out))):
        out[-1 - i] *= i / fade_out
    peak = max(abs(v) for v in out)
    if peak == 0.0:
        return [0] * len(out), float("-inf")
    scale = (10.0 ** (peak_db / 20.0)) / peak
    ints = [max(-32767, min(32767, int(round(v * scale * 32767.0)))) for v in out]
    actual = max(abs(v) for v in ints)
    return ints, 20.0 * math.log10(actual / 32767.0)


def write_wav(path, ints):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(ints), *ints))


def write_ogg(path, ints, serial):
    # The game ships OGG Vorbis; oggenc (Debian package vorbis-tools) encodes the clip,
    # with a fixed stream serial so the same clip gives the same file.
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "clip.wav")
        write_wav(wav, ints)
        subprocess.run(["oggenc", "--quiet", "--quality", "4", "--serial", str(serial), "--discard-comments",
                        "-o", path, wav], check=True)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "assets", "sounds"))
    parser = argparse.ArgumentParser(description="Synthesise the game's sound effects.")
    parser.add_argument("--out", default=default_out, help="folder for the OGG files (default: assets/sounds)")
    parser.add_argument("--only", default="", help="comma-separated names to make, e.g. Click,CoinFly")
    args = parser.parse_args(argv)

    names = list(SOUNDS)
    if args.only:
        names = [n.strip() for n in args.only.split(",") if n.strip()]
        unknown = [n for n in names if n not in SOUNDS]
        if unknown:
            print("make_sounds: unknown sound(s): %s (known: %s)" % (", ".join(unknown), ", ".join(SOUNDS)),
                  file=sys.stderr)
            return 2

    os.makedirs(args.out, exist_ok=True)
    for name in sorted(SOUNDS):
        if name not in names:
            continue
        # a fixed seed per sound, taken from its name, so changing or adding
        # one sound leaves every other file exactly as it was
        rng = random.Random(zlib.crc32(name.encode("ascii")))
        signal, peak_db = SOUNDS[name](rng)
        ints, actual = finish(signal, peak_db)
        write_ogg(os.path.join(args.out, name + ".ogg"), ints, zlib.crc32(name.encode("ascii")) & 0x7FFFFFFF)
        print("%-24s %5.2f s  peak %6.1f dBFS" % (name + ".ogg", len(ints) / RATE, actual))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

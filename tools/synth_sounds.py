#!/usr/bin/env python3
"""Synthesizes the game's sound effects and music loop into assets/sounds/.

All files are 16-bit mono WAV at 22050 Hz. Every sound has an attack and a
release so it starts and ends at silence (no clicks); the music loop folds its
tails back onto its start so it loops without a seam. Fixed random seeds keep
the output identical from run to run.

Run: python3 tools/synth_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds")
TAU = 2 * math.pi


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + (octave - 4) * 12) / 12)


def buf(seconds):
    return [0.0] * int(seconds * RATE)


def env(i, n, attack=0.005, release=0.05, decay=None):
    """Amplitude at sample i of n: linear attack, optional exponential decay,
    and a linear release to zero at the very end."""
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    if decay:
        a *= math.exp(-t / decay)
    left = total - t
    if left < release:
        a *= max(0.0, left / release)
    return a


def tone(out, start, dur, freq, amp=0.5, shape="sine", attack=0.005, release=0.05,
         decay=None, sweep_to=None, vibrato=0.0):
    """Adds one voice to `out` from `start` seconds; phase-accumulated so sweeps stay smooth."""
    s0 = int(start * RATE)
    n = int(dur * RATE)
    phase = 0.0
    for i in range(n):
        if s0 + i >= len(out):
            break
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / n)
        if vibrato:
            f *= 1 + 0.004 * math.sin(TAU * vibrato * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "square":
            # Softened square: fewer harsh harmonics than a hard edge.
            v = math.tanh(4 * math.sin(TAU * p)) * 0.8
        elif shape == "bell":
            # Inharmonic partials, each only while it stays under Nyquist (no aliasing).
            v = math.sin(TAU * p)
            if f * 2.76 < RATE * 0.45:
                v += 0.5 * math.sin(TAU * phase * 2.76)
            if f * 5.4 < RATE * 0.45:
                v += 0.25 * math.sin(TAU * phase * 5.4)
            v /= 1.75
        else:
            raise ValueError(shape)
        out[s0 + i] += amp * v * env(i, n, attack, release, decay)


def noise(out, start, dur, amp=0.5, cutoff=0.2, attack=0.005, release=0.05, decay=None,
          cutoff_to=None, seed=1):
    """Low-passed white noise; `cutoff` is the one-pole coefficient (0..1, higher = brighter)."""
    rng = random.Random(seed)
    s0 = int(start * RATE)
    n = int(dur * RATE)
    y = 0.0
    for i in range(n):
        if s0 + i >= len(out):
            break
        c = cutoff if cutoff_to is None else cutoff + (cutoff_to - cutoff) * i / n
        y += c * (rng.uniform(-1, 1) - y)
        out[s0 + i] += amp * y * env(i, n, attack, release, decay)


def normalize(samples, peak):
    m = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / m for s in samples]


def fade_edges(samples, ms=4):
    """Guarantees silence at both ends whatever the voices did."""
    k = int(RATE * ms / 1000)
    for i in range(min(k, len(samples))):
        g = i / k
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def write(name, samples, peak=0.8, edges=True):
    samples = normalize(samples, peak)
    if edges:
        samples = fade_edges(samples)
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767))
                               for s in samples))


# ---- effects ---------------------------------------------------------------

def blup():  # button tap: a round little drop
    b = buf(0.14)
    tone(b, 0, 0.14, 720, 0.8, "sine", attack=0.003, release=0.04, decay=0.05, sweep_to=360)
    return b


def menus():  # popup navigation: two soft rising notes
    b = buf(0.22)
    tone(b, 0.00, 0.11, note_hz("E6"), 0.5, "triangle", release=0.04, decay=0.06)
    tone(b, 0.07, 0.15, note_hz("A6"), 0.5, "triangle", release=0.06, decay=0.07)
    return b


def coins():  # coin pickup: two bright bell hits
    b = buf(0.5)
    tone(b, 0.00, 0.18, note_hz("B5"), 0.5, "bell", attack=0.002, release=0.05, decay=0.08)
    tone(b, 0.07, 0.43, note_hz("E6"), 0.6, "bell", attack=0.002, release=0.1, decay=0.14)
    return b


def delete():  # something removed: a short swish down with a pop
    b = buf(0.22)
    noise(b, 0, 0.2, 0.5, cutoff=0.6, cutoff_to=0.05, attack=0.004, release=0.06, decay=0.07,
          seed=11)
    tone(b, 0, 0.12, 300, 0.6, "sine", attack=0.002, release=0.04, decay=0.04, sweep_to=120)
    return b


def wrong():  # not allowed: low double bonk
    b = buf(0.36)
    tone(b, 0.00, 0.14, 196, 0.5, "square", attack=0.004, release=0.04, decay=0.08)
    tone(b, 0.16, 0.20, 147, 0.5, "square", attack=0.004, release=0.06, decay=0.09)
    return b


def trill():  # right answer: quick bright arpeggio up
    b = buf(0.5)
    for k, n in enumerate(("C6", "E6", "G6", "C7")):
        tone(b, k * 0.055, 0.5 - k * 0.055, note_hz(n), 0.45, "bell", attack=0.002,
             release=0.08, decay=0.1)
    return b


def error():  # wrong answer: a gentle falling "uh-oh"
    b = buf(0.46)
    tone(b, 0.00, 0.18, note_hz("E4"), 0.55, "triangle", attack=0.01, release=0.05,
         vibrato=5)
    tone(b, 0.18, 0.28, note_hz("C4"), 0.55, "triangle", attack=0.01, release=0.12,
         decay=0.25, vibrato=5, sweep_to=note_hz("B3"))
    return b


def finish():  # level won: short fanfare ending on a held chord
    b = buf(1.7)
    for k, n in enumerate(("C5", "E5", "G5")):
        tone(b, k * 0.12, 0.14, note_hz(n), 0.4, "triangle", release=0.04)
        tone(b, k * 0.12, 0.14, note_hz(n) * 2, 0.12, "sine", release=0.04)
    for n in ("C5", "E5", "G5", "C6"):
        tone(b, 0.36, 1.3, note_hz(n), 0.3, "triangle", attack=0.01, release=0.5, decay=0.9)
        tone(b, 0.36, 1.3, note_hz(n), 0.12, "bell", attack=0.005, release=0.5, decay=0.4)
    return b


def firework():  # launch whistle, bang, sparkling crackle
    b = buf(1.5)
    tone(b, 0.0, 0.35, 900, 0.2, "sine", attack=0.02, release=0.05, sweep_to=1800)
    noise(b, 0.35, 0.5, 0.9, cutoff=0.35, attack=0.002, release=0.2, decay=0.12, seed=5)
    tone(b, 0.35, 0.3, 90, 0.6, "sine", attack=0.002, release=0.1, decay=0.08, sweep_to=50)
    rng = random.Random(9)
    for _ in range(40):
        t = 0.45 + rng.random() * 0.9
        noise(b, t, 0.02, 0.3 * (1.4 - t), cutoff=0.9, attack=0.001, release=0.015,
              seed=rng.randint(0, 10 ** 6))
    return b


def pixelate():  # picture gets clearer: bit-crunchy blips going up
    b = buf(0.32)
    for k, f in enumerate((523, 784, 659, 1046)):
        tone(b, k * 0.065, 0.07, f, 0.35, "square", attack=0.002, release=0.02)
    return b


def start():  # task appears: an airy rise with a sparkle on top
    b = buf(0.55)
    tone(b, 0, 0.4, 260, 0.45, "sine", attack=0.05, release=0.15, sweep_to=780)
    noise(b, 0, 0.4, 0.15, cutoff=0.05, cutoff_to=0.4, attack=0.1, release=0.15, seed=3)
    tone(b, 0.3, 0.25, note_hz("G6"), 0.3, "bell", attack=0.002, release=0.08, decay=0.08)
    return b


def start_aim():  # aiming starts: a charging hum that rises
    b = buf(0.5)
    tone(b, 0, 0.5, 180, 0.35, "square", attack=0.03, release=0.12, sweep_to=520, vibrato=18)
    tone(b, 0, 0.5, 360, 0.15, "sine", attack=0.03, release=0.12, sweep_to=1040)
    return b


def shot():  # plank hit: crack and a woody thump
    b = buf(0.32)
    noise(b, 0, 0.08, 0.8, cutoff=0.8, attack=0.001, release=0.04, decay=0.02, seed=21)
    tone(b, 0, 0.3, 160, 0.7, "sine", attack=0.002, release=0.1, decay=0.07, sweep_to=70)
    tone(b, 0.01, 0.12, 420, 0.25, "triangle", attack=0.002, release=0.05, decay=0.03)
    return b


def miss():  # missed: a thin whoosh past the ear
    b = buf(0.34)
    noise(b, 0, 0.32, 0.6, cutoff=0.08, cutoff_to=0.5, attack=0.12, release=0.16, seed=31)
    tone(b, 0.05, 0.25, 1200, 0.08, "sine", attack=0.05, release=0.12, sweep_to=500)
    return b


# ---- music -----------------------------------------------------------------

def music():
    """Gentle 4-bar loop at 96 bpm (10 s): soft pad, plucked arpeggios, a light melody."""
    bpm = 96
    beat = 60 / bpm
    bars = 4
    length = bars * 4 * beat
    tail = 2.0
    b = buf(length + tail)
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]
    roots = ["C3", "A2", "F2", "G2"]
    melody = [("E5", 0, 1.5), ("D5", 1.5, 0.5), ("C5", 2, 1), ("G4", 3, 1),
              ("A4", 4, 1.5), ("C5", 5.5, 0.5), ("E5", 6, 2),
              ("F5", 8, 1), ("E5", 9, 1), ("C5", 10, 1), ("A4", 11, 1),
              ("B4", 12, 1.5), ("C5", 13.5, 0.5), ("D5", 14, 2)]
    for bar, chord in enumerate(chords):
        t0 = bar * 4 * beat
        for n in chord:  # pad, overlapping a little into the next bar
            tone(b, t0, 4 * beat + 0.3, note_hz(n), 0.10, "triangle", attack=0.4, release=0.6,
                 vibrato=4)
        tone(b, t0, 4 * beat, note_hz(roots[bar]), 0.16, "sine", attack=0.05, release=0.4)
        arp = list(chord) + [chord[1]]
        for k in range(8):  # eighth-note pluck
            n = arp[k % 4]
            tone(b, t0 + k * beat / 2, 0.6, note_hz(n) * 2, 0.07, "bell", attack=0.003,
                 release=0.2, decay=0.18)
    for n, at, d in melody:
        tone(b, at * beat, d * beat + 0.15, note_hz(n), 0.12, "sine", attack=0.02,
             release=0.2, vibrato=5)
    # Fold everything past the loop end back onto its start: seamless looping.
    n = int(length * RATE)
    loop = b[:n]
    for i in range(n, len(b)):
        loop[i - n] += b[i]
    return loop


EFFECTS = {
    "blup": blup, "menus": menus, "coins": coins, "delete": delete, "wrong": wrong,
    "trill": trill, "error": error, "finish": finish, "firework": firework,
    "pixelate": pixelate, "start": start, "startAim": start_aim, "shot": shot, "miss": miss,
}

if __name__ == "__main__":
    for name, fn in EFFECTS.items():
        write(name, fn())
    # The loop must not be faded at its ends: it is continuous across the seam.
    write("music", music(), peak=0.55, edges=False)
    print(f"wrote {len(EFFECTS) + 1} sounds to {OUT}")

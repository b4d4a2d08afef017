#!/usr/bin/python3
"""Synthesise Stitchbook's interface sounds.

Writes the ten clips the audio controller plays (button clicks, the sound switch,
dialogs opening and closing, the game screen coming in and going out, the finished
picture and the stitch of a single cell) as mono 16-bit 44100 Hz WAV files.

Every clip is built from a few gentle voices: a wooden mallet voice (marimba-like bar
partials), a bell voice for the win chime, a soft pitch-gliding "bubble" and band-pass
filtered noise for the air of the screen transitions. Noise comes from a counter-based
hash, not from a random generator, so the output does not depend on the numpy version;
running the tool twice gives the same bytes.

Each clip gets a short raised-cosine fade at both ends, a DC-blocking high-pass and is
normalised to its own peak level (all below -1 dBFS).

Usage: make_sounds.py [--out DIR] [--check]
  --out DIR  where to write the clips (default: assets/sounds next to the tools folder)
  --check    write nothing; exit 1 if a committed clip differs from what the tool makes
"""

import argparse
import io
import math
import os
import sys
import wave

import numpy as np

RATE = 44100
TWO_PI = 2.0 * math.pi

# Partial ratios of a tuned wooden bar (first three modes) and of a free metal bar.
BAR_RATIOS = (1.0, 3.99, 10.65)
BELL_RATIOS = (1.0, 2.0, 2.76, 4.07, 5.40)


# ---------------------------------------------------------------------------
# Building blocks


def time_axis(seconds):
    """Sample times of a clip of the given length."""
    return np.arange(int(round(seconds * RATE)), dtype=np.float64) / RATE


def note_hz(name):
    """Frequency of a note like 'C5' or 'F#4' (equal temperament, A4 = 440 Hz)."""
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


def hash_noise(count, seed):
    """White noise in -1..1 from a splitmix64-style hash of (seed, index).

    Pure integer arithmetic, so the values are the same on every machine and numpy
    version."""
    with np.errstate(over="ignore"):
        z = np.arange(count, dtype=np.uint64) + np.uint64(seed) * np.uint64(0x9E3779B97F4A7C15)
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z = z ^ (z >> np.uint64(31))
    return (z >> np.uint64(11)).astype(np.float64) / float(1 << 53) * 2.0 - 1.0


def attack_decay(t, attack, decay):
    """Envelope: raised-cosine rise over `attack` seconds, then exponential decay
    with time constant `decay`."""
    env = np.exp(-np.maximum(t - attack, 0.0) / decay)
    rising = t < attack
    env[rising] = 0.5 - 0.5 * np.cos(math.pi * t[rising] / attack)
    return env


def swell(t, length, peak_at):
    """Envelope that rises smoothly to 1 at `peak_at` and falls smoothly to 0 at `length`."""
    env = np.zeros_like(t)
    up = t < peak_at
    env[up] = np.sin(0.5 * math.pi * t[up] / peak_at) ** 2
    down = (t >= peak_at) & (t < length)
    env[down] = np.cos(0.5 * math.pi * (t[down] - peak_at) / (length - peak_at)) ** 2
    return env


def place(clip, voice, start):
    """Mix `voice` into `clip` starting at `start` seconds (clipped to the clip's end)."""
    first = int(round(start * RATE))
    if first >= len(clip):
        return
    end = min(len(clip), first + len(voice))
    clip[first:end] += voice[: end - first]


def mallet(freq, seconds, decay, brightness=1.0, seed=1):
    """A struck wooden bar: three bar partials, higher ones dying faster, plus a tiny
    low-passed noise thump for the mallet's contact."""
    t = time_axis(seconds)
    out = np.zeros_like(t)
    amps = (1.0, 0.22 * brightness, 0.05 * brightness)
    for ratio, amp in zip(BAR_RATIOS, amps):
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        out += amp * np.sin(TWO_PI * f * t) * attack_decay(t, 0.0012, decay / ratio ** 0.7)
    thump = one_pole_lowpass(one_pole_lowpass(hash_noise(len(t), seed), 1800.0), 1800.0)
    out += 1.2 * thump * attack_decay(t, 0.0008, 0.003)
    return out


def bell(freq, seconds, decay):
    """A soft bell: free-bar partials with a slightly detuned twin on the fundamental
    for a gentle shimmer; upper partials fade first."""
    t = time_axis(seconds)
    out = np.zeros_like(t)
    amps = (1.0, 0.28, 0.16, 0.07, 0.035)
    for ratio, amp in zip(BELL_RATIOS, amps):
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        out += amp * np.sin(TWO_PI * f * t) * attack_decay(t, 0.002, decay / ratio ** 0.8)
    out += 0.35 * np.sin(TWO_PI * freq * 1.003 * t + 0.7) * attack_decay(t, 0.004, decay)
    return out


def glide(f_start, f_end, t, curve=1.0):
    """Phase of a sine whose pitch moves from f_start to f_end over the whole axis
    (exponentially in pitch; `curve` > 1 makes the move happen early)."""
    if len(t) == 0:
        return t
    x = (t / t[-1]) ** (1.0 / curve) if t[-1] > 0 else t
    freq = f_start * (f_end / f_start) ** x
    return TWO_PI * np.cumsum(freq) / RATE


def one_pole_lowpass(x, cutoff):
    """Gentle 6 dB/octave low-pass."""
    a = math.exp(-TWO_PI * cutoff / RATE)
    y = np.empty_like(x)
    state = 0.0
    for i, v in enumerate(x):
        state = (1.0 - a) * v + a * state
        y[i] = state
    return y


def swept_bandpass(x, centres, q):
    """State-variable band-pass whose centre frequency follows `centres` (Hz per sample)."""
    y = np.empty_like(x)
    low = band = 0.0
    damp = 1.0 / q
    for i, v in enumerate(x):
        f = 2.0 * math.sin(math.pi * min(centres[i], RATE * 0.2) / RATE)
        high = v - low - damp * band
        band += f * high
        low += f * band
        y[i] = band
    return y


def dc_block(x, cutoff=20.0):
    """First-order high-pass that removes any DC offset the envelopes leave."""
    r = math.exp(-TWO_PI * cutoff / RATE)
    y = np.empty_like(x)
    prev_x = prev_y = 0.0
    for i, v in enumerate(x):
        prev_y = v - prev_x + r * prev_y
        prev_x = v
        y[i] = prev_y
    return y


def remove_mean(x):
    """Take out what is left of the average by subtracting a clip-long Hann bump (far
    below hearing at these lengths), which keeps both ends at zero."""
    bump = np.hanning(len(x))
    return x - bump * (np.mean(x) / np.mean(bump))


def edge_fades(x, fade_in=0.001, fade_out=0.006):
    """Raised-cosine fades so the clip starts and ends exactly at zero."""
    n_in = max(2, int(fade_in * RATE))
    n_out = max(2, int(fade_out * RATE))
    x = x.copy()
    x[:n_in] *= 0.5 - 0.5 * np.cos(math.pi * np.arange(n_in) / n_in)
    x[-n_out:] *= 0.5 + 0.5 * np.cos(math.pi * np.arange(1, n_out + 1) / n_out)
    return x


# ---------------------------------------------------------------------------
# The ten clips. Each returns a float signal; `finish` levels it.


def click_down():
    """Pointer pressed: a low, soft wooden 'tock'."""
    return mallet(520.0, 0.060, 0.014, brightness=0.8, seed=11)


def click_up():
    """Pointer released: a lighter, higher 'tick', the answer to the press."""
    return mallet(780.0, 0.050, 0.011, brightness=0.7, seed=12)


def toggle_on():
    """Sound switched on: two quick mallet notes going up a fifth."""
    clip = np.zeros(int(0.19 * RATE))
    place(clip, mallet(note_hz("E5"), 0.19, 0.028, seed=21), 0.0)
    place(clip, 0.9 * mallet(note_hz("B5"), 0.135, 0.024, seed=22), 0.055)
    return clip


def toggle_off():
    """Sound switched off: the same two notes going down."""
    clip = np.zeros(int(0.19 * RATE))
    place(clip, 0.9 * mallet(note_hz("B5"), 0.19, 0.024, seed=31), 0.0)
    place(clip, mallet(note_hz("E5"), 0.135, 0.028, seed=32), 0.055)
    return clip


def _bubble(f_start, f_end, seconds, seed):
    t = time_axis(seconds)
    phase = glide(f_start, f_end, t, curve=1.4)
    tone = np.sin(phase) + 0.18 * np.sin(2.0 * phase) + 0.06 * np.sin(3.0 * phase)
    tone *= swell(t, seconds, 0.025)
    air = hash_noise(len(t), seed)
    centres = f_start * 3.0 * (f_end / f_start) ** (t / seconds)
    air = swept_bandpass(air, centres, 2.5) * swell(t, seconds * 0.8, 0.04)
    return tone + 0.25 * air


def maximize():
    """A dialog opens: a soft rising 'bloop' with a breath of air."""
    return _bubble(330.0, 700.0, 0.20, seed=41)


def minimize():
    """A dialog closes: the same bloop falling."""
    return _bubble(700.0, 330.0, 0.18, seed=42)


def _whoosh(seconds, f_from, f_to, peak_at, chord, seed):
    t = time_axis(seconds)
    centres = f_from * (f_to / f_from) ** (t / seconds)
    air = swept_bandpass(hash_noise(len(t), seed), centres, 1.6)
    air *= swell(t, seconds, peak_at)
    pad = np.zeros_like(t)
    for i, name in enumerate(chord):
        f = note_hz(name)
        pad += np.sin(TWO_PI * f * t + i) + 0.12 * np.sin(TWO_PI * 2.0 * f * t)
    pad *= swell(t, seconds, peak_at) / len(chord)
    return 1.0 * air + 0.35 * pad


def transition_in():
    """The game screen comes in: an airy whoosh sweeping up over a soft major chord."""
    return _whoosh(0.36, 350.0, 2600.0, 0.22, ("C5", "G5"), seed=51)


def transition_out():
    """The game screen goes out: the whoosh sweeping down, a little shorter."""
    return _whoosh(0.32, 2600.0, 350.0, 0.10, ("G4", "D5"), seed=52)


def win():
    """Picture finished: a rising bell arpeggio that lands on a shimmering chord."""
    seconds = 1.55
    clip = np.zeros(int(seconds * RATE))
    arpeggio = ("G5", "C6", "E6", "G6")
    for i, name in enumerate(arpeggio):
        start = 0.0 + i * 0.095
        place(clip, 0.55 * bell(note_hz(name), 0.6, 0.22), start)
        place(clip, 0.30 * mallet(note_hz(name) / 2.0, 0.3, 0.08, seed=60 + i), start)
    chord_at = 0.43
    for i, name in enumerate(("C6", "E6", "G6", "C7")):
        start = chord_at + i * 0.012
        place(clip, 0.42 * bell(note_hz(name), seconds - start, 0.45), start)
    place(clip, 0.35 * mallet(note_hz("C5"), 0.6, 0.16, seed=70), chord_at)
    # A few faint high sparkles on the tail.
    for name, at in (("E7", 0.62), ("G7", 0.74), ("C8", 0.88)):
        place(clip, 0.10 * bell(note_hz(name), 0.4, 0.10), at)
    fade = swell(time_axis(seconds), seconds, 0.001)  # long, smooth tail to silence
    return clip * np.sqrt(fade)


def fill_cross():
    """One stitch: a short, round 'thread pop' - a quick downward pitch drop with a
    whisper of thread. Played on every cell, so it stays low, soft and short."""
    seconds = 0.045
    t = time_axis(seconds)
    phase = glide(950.0, 420.0, t, curve=2.2)
    pop = (np.sin(phase) + 0.10 * np.sin(2.0 * phase)) * attack_decay(t, 0.0015, 0.009)
    thread = one_pole_lowpass(one_pole_lowpass(hash_noise(len(t), 91), 3000.0), 3000.0)
    thread *= swell(t, 0.012, 0.004) * 1.8
    return pop + thread


# name -> (synthesiser, target peak in dBFS)
CLIPS = {
    "click_down": (click_down, -3.0),
    "click_up": (click_up, -4.0),
    "toggle_on": (toggle_on, -3.0),
    "toggle_off": (toggle_off, -3.0),
    "minimize": (minimize, -4.0),
    "maximize": (maximize, -4.0),
    "transition_in": (transition_in, -5.0),
    "transition_out": (transition_out, -5.0),
    "win": (win, -1.5),
    "fill_cross": (fill_cross, -6.0),
}


def finish(signal, peak_dbfs):
    """DC-block, fade the edges and level to `peak_dbfs`; returns int16 samples."""
    x = remove_mean(edge_fades(dc_block(np.asarray(signal, dtype=np.float64))))
    peak = float(np.max(np.abs(x)))
    if peak > 0.0:
        x *= (10.0 ** (peak_dbfs / 20.0)) / peak
    return np.clip(np.round(x * 32767.0), -32767, 32767).astype("<i2")


def render(name):
    """The int16 samples of one clip."""
    synth, peak_dbfs = CLIPS[name]
    return finish(synth(), peak_dbfs)


def wav_bytes(samples):
    """A complete mono 16-bit 44100 Hz WAV file holding `samples`."""
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.astype("<i2").tobytes())
    return buf.getvalue()


def stats(samples):
    """(length in seconds, peak dBFS, RMS dBFS, mean) of int16 samples."""
    x = samples.astype(np.float64) / 32768.0
    peak = float(np.max(np.abs(x)))
    rms = float(np.sqrt(np.mean(x * x)))
    to_db = lambda v: 20.0 * math.log10(v) if v > 0 else float("-inf")
    return len(x) / RATE, to_db(peak), to_db(rms), float(np.mean(x))


def default_out_dir():
    return os.path.normpath(
        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds"))


def main(argv):
    parser = argparse.ArgumentParser(description="Synthesise the game's interface sounds.")
    parser.add_argument("--out", default=default_out_dir(), help="output folder")
    parser.add_argument("--check", action="store_true",
                        help="compare with the files in the output folder, write nothing")
    args = parser.parse_args(argv)

    if not args.check:
        os.makedirs(args.out, exist_ok=True)
    print(f"{'clip':<16}{'length ms':>10}{'peak dBFS':>11}{'RMS dBFS':>10}{'DC':>10}")
    stale = []
    for name in CLIPS:
        samples = render(name)
        data = wav_bytes(samples)
        path = os.path.join(args.out, name + ".wav")
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
        length, peak, rms, mean = stats(samples)
        print(f"{name:<16}{length * 1000:>10.0f}{peak:>11.2f}{rms:>10.2f}{mean:>10.1e}")
    if args.check and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    if not args.check:
        print(f"wrote {len(CLIPS)} clips to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

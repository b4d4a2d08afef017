"""Checks of the interface sound clips: the synthesiser is repeatable, the committed
files are what it makes, and every clip has the format, length and level the game
expects."""

import os
import sys
import unittest
import wave

import numpy as np

TOOL_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, TOOL_DIR)

import make_sounds  # noqa: E402

SOUNDS_DIR = os.path.normpath(os.path.join(TOOL_DIR, "..", "..", "assets", "sounds"))

# Allowed length of each clip in seconds (min, max).
CLICK = (0.040, 0.080)
SHORT = (0.100, 0.250)
TRANSITION = (0.250, 0.400)
EXPECTED_LENGTHS = {
    "click_down": CLICK,
    "click_up": CLICK,
    "fill_cross": CLICK,
    "toggle_on": SHORT,
    "toggle_off": SHORT,
    "minimize": SHORT,
    "maximize": SHORT,
    "transition_in": TRANSITION,
    "transition_out": TRANSITION,
    "win": (1.2, 1.8),
}

MINUS_1_DBFS = 10.0 ** (-1.0 / 20.0)


def read_wav(path):
    """(channels, sample width, rate, samples as float in -1..1) of a WAV file."""
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
        return (w.getnchannels(), w.getsampwidth(), w.getframerate(),
                np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768.0)


class SynthesisTest(unittest.TestCase):
    def test_the_tool_makes_exactly_the_ten_clips_the_game_plays(self):
        self.assertEqual(set(make_sounds.CLIPS), set(EXPECTED_LENGTHS))

    def test_rendering_twice_gives_the_same_bytes(self):
        for name in make_sounds.CLIPS:
            with self.subTest(clip=name):
                first = make_sounds.wav_bytes(make_sounds.render(name))
                second = make_sounds.wav_bytes(make_sounds.render(name))
                self.assertEqual(first, second)

    def test_noise_is_fixed_by_its_seed(self):
        a = make_sounds.hash_noise(1000, 7)
        self.assertTrue(np.array_equal(a, make_sounds.hash_noise(1000, 7)))
        self.assertFalse(np.array_equal(a, make_sounds.hash_noise(1000, 8)))
        self.assertLessEqual(np.max(np.abs(a)), 1.0)
        self.assertLess(abs(np.mean(a)), 0.1)

    def test_committed_clips_match_the_tool(self):
        # Allows one step of rounding difference from another machine's maths library;
        # anything more means the assets were not regenerated after a change to the tool.
        for name in make_sounds.CLIPS:
            with self.subTest(clip=name):
                _, _, _, committed = read_wav(os.path.join(SOUNDS_DIR, name + ".wav"))
                fresh = make_sounds.render(name).astype(np.float64) / 32768.0
                self.assertEqual(len(committed), len(fresh))
                self.assertLessEqual(np.max(np.abs(committed - fresh)), 1.5 / 32768.0)


class CommittedClipTest(unittest.TestCase):
    def test_each_clip_has_the_format_length_and_level_the_game_expects(self):
        for name, (shortest, longest) in EXPECTED_LENGTHS.items():
            with self.subTest(clip=name):
                channels, width, rate, x = read_wav(os.path.join(SOUNDS_DIR, name + ".wav"))
                self.assertEqual((channels, width, rate), (1, 2, 44100))
                seconds = len(x) / rate
                self.assertGreaterEqual(seconds, shortest)
                self.assertLessEqual(seconds, longest)
                peak = np.max(np.abs(x))
                self.assertLess(peak, 1.0)
                self.assertLessEqual(peak, MINUS_1_DBFS)
                self.assertGreater(peak, 0.1, "clip is close to silent")

    def test_clips_start_and_end_in_silence_without_offset(self):
        for name in EXPECTED_LENGTHS:
            with self.subTest(clip=name):
                _, _, _, x = read_wav(os.path.join(SOUNDS_DIR, name + ".wav"))
                edge = 2.0 / 32768.0
                self.assertLessEqual(abs(x[0]), edge)
                self.assertLessEqual(abs(x[-1]), edge)
                # A jump at the very first or last samples would be heard as a click.
                self.assertLess(np.max(np.abs(np.diff(x[:16]))), 0.05)
                self.assertLess(np.max(np.abs(np.diff(x[-16:]))), 0.05)
                self.assertLess(abs(np.mean(x)), 1e-3)


if __name__ == "__main__":
    unittest.main()

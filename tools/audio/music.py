"""Background music: renders a score from assets-src/audio/music/<n>.json to a stereo loop.

A score names a chord per bar and a melody per bar; the renderer adds a pad, a bass line,
an arpeggio and light percussion, all soft-edged. The loop is seamless by construction:
everything is rendered onto a timeline longer than the loop (notes ringing past the end,
the reverb's tail) and every sample past the loop's length is folded back onto its start,
exactly where it would sound when the loop repeats. The end therefore flows into the
start with no jump and no gap in the reverb.
"""

import numpy as np
from scipy import signal

import synth as s
from synth import SR

TAIL_SECONDS = 4.0  # room for notes and reverb ringing past the loop's end

CHORD_STEPS = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11],
               "m7": [0, 3, 7, 10], "sus2": [0, 2, 7]}


def parse_chord(name):
    """Root pitch class and the chord's semitone steps for a symbol like "Am" or "Bb"."""
    root = name[0]
    i = 1
    while i < len(name) and name[i] in "b#":
        i += 1
    quality = name[i:]
    if quality not in CHORD_STEPS:
        raise ValueError(f"unknown chord quality in {name!r}")
    pc = s.note_midi(name[:i] + "0") % 12
    return pc, CHORD_STEPS[quality]


def parse_bar(text, beats):
    """(note name or None for a rest, start beat, length in beats) of one melody bar."""
    notes, at = [], 0.0
    for token in text.split():
        name, _, length = token.partition("/")
        length = float(length)
        notes.append((None if name == "-" else name, at, length))
        at += length
    if abs(at - beats) > 1e-6:
        raise ValueError(f"melody bar {text!r} lasts {at} beats, not {beats}")
    return notes


def voiced(pc, steps, low):
    """Chord tones as MIDI notes, the root placed at or just above MIDI note `low`."""
    root = low + (pc - low) % 12
    return [root + st for st in steps]


def instrument(name):
    """The tone for a melody or arpeggio voice name."""
    return {"marimba": lambda f, d: s.marimba(f, d, bright=0.8),
            "kalimba": s.kalimba,
            "bell": lambda f, d: s.bell(f, d, 0.5)}[name]


def kick(rng):
    n = s.samples(0.25)
    x = s.osc(s.glide(120.0, 48.0, n, curve=6.0), n) * s.env_perc(n, 0.003, 0.07)
    return s.lowpass(x, 800.0)


def shaker(rng, decay):
    n = s.samples(0.08)
    x = s.bandpass(s.noise(rng, n), 4000.0, 8500.0) * s.env_perc(n, 0.004, decay)
    return x


def brush(rng):
    n = s.samples(0.2)
    x = s.bandpass(s.noise(rng, n), 1500.0, 6000.0) * s.env_perc(n, 0.008, 0.05)
    return x


def render(score):
    """The stereo loop (2, n) for a score dictionary; n is the loop's exact length."""
    rng = np.random.default_rng(score["seed"])
    beats = score["beats_per_bar"]
    beat = 60.0 / score["tempo"]
    bars = len(score["chords"])
    if len(score["melody"]) != bars:
        raise ValueError("the score needs one melody bar per chord")
    loop = s.samples(bars * beats * beat)
    out = np.zeros((2, loop + s.samples(TAIL_SECONDS)))

    def at(bar, b):
        # A few milliseconds of timing drift keep the parts from sounding mechanical.
        jitter = rng.normal(0.0, 0.004)
        return max(s.samples((bar * beats + b) * beat + jitter), 0)

    mel_voice = instrument(score["melody_voice"])
    arp_voice = instrument(score["arp_voice"])
    arp = score["arp_pattern"]
    for bar, chord in enumerate(score["chords"]):
        pc, steps = parse_chord(chord)
        bar_len = beats * beat
        # Pad: the chord held through the bar, spread a little across the stereo field.
        for i, m in enumerate(voiced(pc, steps, 53)):
            x = 0.05 * s.pad_voice(s.midi_hz(m), bar_len, attack=0.35, release=0.9)
            s.place(out, s.pan(x, -0.5 + i * 0.35), s.samples(bar * bar_len))
        # Bass: root on beat 1, a passing fifth before beat 3, root again on beat 3.
        root = voiced(pc, steps, 36)[0]
        for b, m, length, g in [(0, root, 1.5, 1.0), (1.5, root + 7, 0.5, 0.6),
                                (2, root, 1.5, 0.9)]:
            n = s.samples(length * beat + 0.2)
            f = s.midi_hz(m)
            x = (s.osc(f, n) + 0.25 * s.osc(2 * f, n)) * s.env_perc(n, 0.008, 0.45)
            x *= s.env_ar(n, 0.008, 0.15)
            s.place(out, s.pan(0.22 * g * s.lowpass(x, 700.0), 0.0), at(bar, b))
        # Arpeggio: eighth notes over the chord tones, alternating sides.
        tones = voiced(pc, steps, 60) + [voiced(pc, steps, 60)[0] + 12]
        for k in range(beats * 2):
            m = tones[arp[k % len(arp)] % len(tones)]
            vel = (1.0 if k % 2 == 0 else 0.75) * rng.uniform(0.9, 1.05)
            x = 0.11 * vel * arp_voice(s.midi_hz(m), 0.9)
            s.place(out, s.pan(x, 0.35 if k % 2 else -0.35), at(bar, k * 0.5))
        # Melody.
        for name, start, length in parse_bar(score["melody"][bar], beats):
            if name is None:
                continue
            vel = rng.uniform(0.9, 1.0)
            x = 0.32 * vel * mel_voice(s.midi_hz(s.note_midi(name)), max(length * beat, 0.6) + 0.5)
            s.place(out, s.pan(x, 0.1), at(bar, start))
        # Percussion, kept quiet and dark.
        if score["drums"] == "kick_shaker":
            for b in (0, 2):
                s.place(out, s.pan(0.22 * kick(rng), 0.0), at(bar, b))
            for k in range(beats * 2):
                g = 0.03 if k % 2 == 0 else 0.05
                s.place(out, s.pan(g * shaker(rng, 0.02), 0.4), at(bar, k * 0.5))
        elif score["drums"] == "brush":
            for b in (1, 3):
                s.place(out, s.pan(0.07 * brush(rng), -0.2), at(bar, b))
            for k in range(beats * 3):
                g = 0.025 if k % 3 else 0.04
                s.place(out, s.pan(g * shaker(rng, 0.015), 0.4), at(bar, k / 3.0))
        else:
            raise ValueError(f"unknown drums {score['drums']!r}")

    # Warm room, then fold everything past the loop's end back onto its start.
    ir = s.reverb_ir(rng, 2.4, 1.9, stereo=True, brightness=4500.0)
    wet = np.stack([signal.fftconvolve(out[c], ir[c]) for c in range(2)])
    mix = np.zeros_like(wet)
    mix[:, : out.shape[1]] = out
    mix += 0.22 * wet
    looped = np.zeros((2, loop))
    for k in range(0, mix.shape[1], loop):
        part = mix[:, k : k + loop]
        looped[:, : part.shape[1]] += part
    # A gentle top cut keeps hours of listening easy.
    return _circular_lowpass(looped, 9000.0)


def _circular_lowpass(x, cutoff):
    """Low-pass applied as if the loop repeated forever, so filtering adds no seam."""
    sos = signal.butter(1, cutoff, "lowpass", fs=SR, output="sos")
    pre = s.samples(0.5)
    padded = np.concatenate([x[:, -pre:], x], axis=1)
    return signal.sosfilt(sos, padded, axis=-1)[:, pre:]

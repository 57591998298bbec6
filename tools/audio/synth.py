"""Signal building blocks for the game's sounds: tones, envelopes, filters, reverb, loudness.

Every function works on float64 numpy arrays at SR samples per second, mono unless a
function says otherwise (stereo arrays are shaped (2, n)). Randomness always comes from
a numpy Generator passed in by the caller, seeded per clip, so renders are repeatable.
"""

import numpy as np
from scipy import signal

SR = 44100  # samples per second for every clip


def samples(seconds):
    """Number of samples in `seconds`."""
    return int(round(seconds * SR))


def timeline(seconds):
    """Sample times in seconds for a clip `seconds` long."""
    return np.arange(samples(seconds)) / SR


def midi_hz(note):
    """Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_midi(name):
    """MIDI number of a note name such as "C5", "Bb4" or "F#3"."""
    letter, rest = name[0].upper(), name[1:]
    shift = 0
    while rest and rest[0] in "b#":
        shift += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    if letter not in NOTE_INDEX or not rest.lstrip("-").isdigit():
        raise ValueError(f"bad note name {name!r}")
    return 12 * (int(rest) + 1) + NOTE_INDEX[letter] + shift


# ---------------------------------------------------------------- envelopes


def env_perc(n, attack, decay):
    """Percussive envelope: raised-cosine attack of `attack` s, then exponential decay with
    time constant `decay` s. The soft attack keeps taps from clicking."""
    t = np.arange(n) / SR
    a = max(samples(attack), 1)
    env = np.exp(-np.maximum(t - attack, 0.0) / decay)
    head = min(a, n)
    env[:head] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(head) / a)
    return env


def env_ar(n, attack, release):
    """Attack-sustain-release envelope over n samples with raised-cosine edges (seconds)."""
    env = np.ones(n)
    a = min(max(samples(attack), 1), n)
    r = min(max(samples(release), 1), n - a)
    env[:a] = 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    if r > 0:
        env[n - r :] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(r) / r)
    return env


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    """Ramps the first and last few milliseconds so the clip starts and ends at zero."""
    x = np.array(x, dtype=float)
    n = x.shape[-1]
    a, r = min(samples(fade_in), n), min(samples(fade_out), n)
    if a:
        x[..., :a] *= np.linspace(0.0, 1.0, a)
    if r:
        x[..., n - r :] *= np.linspace(1.0, 0.0, r)
    return x


def trim_tail(x, floor_db=-60.0, margin=0.03):
    """Drops the end of a clip once it stays below `floor_db` under its peak (reverb tails
    that nobody hears), keeping `margin` s; the caller fades the new end."""
    level = np.max(np.abs(x)) * 10.0 ** (floor_db / 20.0)
    loud = np.nonzero(np.max(np.abs(np.atleast_2d(x)), axis=0) > level)[0]
    if len(loud) == 0:
        return x
    end = min(loud[-1] + samples(margin), x.shape[-1])
    return x[..., :end]


# ---------------------------------------------------------------- oscillators


def osc(freq, n, phase=0.0):
    """Sine of a constant or per-sample frequency (Hz)."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return np.sin(phase + 2.0 * np.pi * np.cumsum(f) / SR)


def glide(f0, f1, n, curve=4.0):
    """Per-sample frequency moving from f0 to f1 Hz, fast at first (exponential shape)."""
    k = np.arange(n) / max(n - 1, 1)
    shape = (1.0 - np.exp(-curve * k)) / (1.0 - np.exp(-curve))
    return f0 * (f1 / f0) ** shape


def modal(freq, partials, dur, attack=0.002):
    """Struck object as a sum of damped sines: partials are (ratio, amplitude, decay s)."""
    n = samples(dur)
    t = np.arange(n) / SR
    out = np.zeros(n)
    for ratio, amp, decay in partials:
        f = freq * ratio
        if f >= SR * 0.45:
            continue  # above the band: would alias
        out += amp * np.sin(2.0 * np.pi * f * t) * np.exp(-t / decay)
    return out * env_perc(n, attack, 1e9)


def marimba(freq, dur=0.9, bright=1.0):
    """Soft wooden bar: fundamental plus the bar's 4th and 10th partials, short decays."""
    return modal(
        freq,
        [(1.0, 1.0, 0.35), (3.93, 0.22 * bright, 0.07), (9.2, 0.05 * bright, 0.025)],
        dur,
        attack=0.003,
    )


def kalimba(freq, dur=1.2):
    """Thumb piano tine: clear fundamental, a quiet inharmonic overtone and a soft knock."""
    return modal(freq, [(1.0, 1.0, 0.55), (5.4, 0.12, 0.05), (2.0, 0.08, 0.2)], dur, attack=0.002)


def bell(freq, dur=1.2, decay=0.5):
    """Small glassy bell with slightly inharmonic partials."""
    return modal(
        freq,
        [(1.0, 1.0, decay), (2.01, 0.45, decay * 0.6), (2.76, 0.3, decay * 0.4),
         (5.4, 0.12, decay * 0.2), (8.93, 0.05, decay * 0.12)],
        dur,
        attack=0.0015,
    )


def coin(freq, dur=0.6):
    """Metallic coin ping: two close, beating partials and bright overtones."""
    return modal(
        freq,
        [(1.0, 1.0, 0.25), (1.006, 0.6, 0.3), (2.41, 0.35, 0.1), (3.9, 0.2, 0.06),
         (5.2, 0.1, 0.04)],
        dur,
        attack=0.001,
    )


def soft_saw(freq, n, harmonics=10, detune_cents=0.0):
    """Band-limited sawtooth made of `harmonics` partials (1/k), optionally detuned."""
    f = freq * 2.0 ** (detune_cents / 1200.0)
    t = np.arange(n) / SR
    out = np.zeros(n)
    for k in range(1, harmonics + 1):
        if f * k >= SR * 0.45:
            break
        out += np.sin(2.0 * np.pi * f * k * t) / k
    return out * 0.55


def pad_voice(freq, dur, attack=0.4, release=0.8):
    """Warm pad note: two detuned soft saws through a low-pass, slow envelope."""
    n = samples(dur + release)
    x = soft_saw(freq, n, 8, -6) + soft_saw(freq, n, 8, +6)
    x = lowpass(x, 1400.0, order=2)
    env = np.ones(n)
    a, r = samples(attack), samples(release)
    env[:a] = np.sin(0.5 * np.pi * np.arange(a) / a) ** 2
    hold = samples(dur)
    env[hold:] = np.cos(0.5 * np.pi * np.arange(n - hold) / max(n - hold, 1)) ** 2
    return x * env


# ---------------------------------------------------------------- noise and filters


def noise(rng, n):
    """White noise, unit-ish level, from the caller's generator."""
    return rng.uniform(-1.0, 1.0, n)


def lowpass(x, cutoff, order=2):
    """Butterworth low-pass at `cutoff` Hz."""
    sos = signal.butter(order, cutoff, "lowpass", fs=SR, output="sos")
    return signal.sosfilt(sos, x, axis=-1)


def highpass(x, cutoff, order=2):
    """Butterworth high-pass at `cutoff` Hz."""
    sos = signal.butter(order, cutoff, "highpass", fs=SR, output="sos")
    return signal.sosfilt(sos, x, axis=-1)


def bandpass(x, low, high, order=2):
    """Butterworth band-pass between `low` and `high` Hz."""
    sos = signal.butter(order, [low, high], "bandpass", fs=SR, output="sos")
    return signal.sosfilt(sos, x, axis=-1)


def sweep_bandpass(x, centre, q=2.0):
    """State-variable band-pass whose centre follows the per-sample array `centre` (Hz).
    Used for whooshes, where a fixed filter sounds static."""
    y = np.zeros_like(x)
    low = band = 0.0
    damp = 1.0 / q
    for i in range(len(x)):
        f = 2.0 * np.sin(np.pi * min(centre[i], SR * 0.2) / SR)
        high = x[i] - low - damp * band
        band += f * high
        low += f * band
        y[i] = band
    return y


# ---------------------------------------------------------------- space


def reverb_ir(rng, seconds, decay, stereo=False, brightness=5000.0):
    """Synthetic room response: decaying noise, darker as it fades (decay is the time in s
    for the level to fall by 60 dB)."""
    n = samples(seconds)
    t = np.arange(n) / SR
    env = 10.0 ** (-3.0 * t / decay)
    chans = 2 if stereo else 1
    ir = np.stack([lowpass(noise(rng, n), brightness, 1) * env for _ in range(chans)])
    ir[:, : samples(0.008)] = 0.0  # a short gap before the first reflections
    ir /= np.sqrt(np.sum(ir**2, axis=1, keepdims=True))
    return ir if stereo else ir[0]


def add_reverb(x, ir, wet):
    """Mixes a convolution with `ir` into x; the result is longer by the response."""
    y = signal.fftconvolve(x, ir)
    out = y * wet
    out[: len(x)] += x
    return out


def place(dst, src, at):
    """Adds src into dst starting at sample `at` (clipped at dst's end), in place."""
    if at >= dst.shape[-1]:
        return dst
    m = min(src.shape[-1], dst.shape[-1] - at)
    dst[..., at : at + m] += src[..., :m]
    return dst


def pan(x, position):
    """Equal-power pan of a mono array: position -1 (left) .. +1 (right) -> (2, n)."""
    angle = (position + 1.0) * np.pi / 4.0
    return np.stack([x * np.cos(angle), x * np.sin(angle)])


# ---------------------------------------------------------------- loudness

# K-weighting of ITU-R BS.1770 (a high shelf of +4 dB around 1.5 kHz and a 38 Hz
# high-pass), built with the audio-EQ cookbook so it works at any sample rate.


def _k_weighting():
    g, fc, q = 4.0, 1500.0, 1.0 / np.sqrt(2.0)
    a_ = 10.0 ** (g / 40.0)
    w = 2.0 * np.pi * fc / SR
    alpha = np.sin(w) / (2.0 * q)
    cw = np.cos(w)
    shelf_b = [a_ * ((a_ + 1) + (a_ - 1) * cw + 2 * np.sqrt(a_) * alpha),
               -2 * a_ * ((a_ - 1) + (a_ + 1) * cw),
               a_ * ((a_ + 1) + (a_ - 1) * cw - 2 * np.sqrt(a_) * alpha)]
    shelf_a = [(a_ + 1) - (a_ - 1) * cw + 2 * np.sqrt(a_) * alpha,
               2 * ((a_ - 1) - (a_ + 1) * cw),
               (a_ + 1) - (a_ - 1) * cw - 2 * np.sqrt(a_) * alpha]
    fc, q = 38.0, 0.5
    w = 2.0 * np.pi * fc / SR
    alpha = np.sin(w) / (2.0 * q)
    cw = np.cos(w)
    hp_b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
    hp_a = [1 + alpha, -2 * cw, 1 - alpha]
    return (np.array(shelf_b) / shelf_a[0], np.array(shelf_a) / shelf_a[0],
            np.array(hp_b) / hp_a[0], np.array(hp_a) / hp_a[0])


K_FILTERS = _k_weighting()


def _weighted_power(x):
    """Per-sample K-weighted power summed over channels."""
    x = np.atleast_2d(x)
    sb, sa, hb, ha = K_FILTERS
    z = signal.lfilter(hb, ha, signal.lfilter(sb, sa, x, axis=-1), axis=-1)
    return np.sum(z**2, axis=0)


def loudness_max_momentary(x):
    """Loudest 400 ms window (100 ms hop) in LUFS; clips shorter than 400 ms count as
    padded with silence, so a short tick measures softer than a long tone of equal peak."""
    p = _weighted_power(x)
    w = samples(0.4)
    if len(p) < w:
        p = np.concatenate([p, np.zeros(w - len(p))])
    c = np.concatenate([[0.0], np.cumsum(p)])
    hop = samples(0.1)
    starts = np.arange(0, len(p) - w + 1, hop)
    means = (c[starts + w] - c[starts]) / w
    return -0.691 + 10.0 * np.log10(max(means.max(), 1e-12))


def loudness_mean(x):
    """Mean K-weighted loudness of the whole signal in LUFS (ungated), for music loops."""
    p = _weighted_power(x)
    return -0.691 + 10.0 * np.log10(max(p.mean(), 1e-12))


def peak_db(x):
    """Sample peak in dBFS."""
    return 20.0 * np.log10(max(np.max(np.abs(x)), 1e-12))


def soft_limit(x, ceiling):
    """Gentle saturation that keeps peaks under `ceiling` (linear) without hard clipping:
    samples below 70 % of the ceiling pass unchanged."""
    knee = 0.7 * ceiling
    y = np.array(x, dtype=float)
    over = np.abs(y) > knee
    room = ceiling - knee
    y[over] = np.sign(y[over]) * (knee + room * np.tanh((np.abs(y[over]) - knee) / room))
    return y

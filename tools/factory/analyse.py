#!/usr/bin/env python3
"""Measures the factory library by ear's proxies: renders every sound alone (several seeds,
several hits each) and every kit playing the demo beat through torvanel-render, then writes
sounds.csv, kits.csv and one spectrogram contact sheet per family into the folder given.
With --check it also compares every figure with the family targets in targets.json and exits
with 1 when any sound or kit misses one.

  python3 tools/factory/analyse.py --render build/tools/torvanel-render OUTDIR [--check]
"""
import argparse
import csv
import fnmatch
import hashlib
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import numpy as np
from scipy import signal
from scipy.io import wavfile

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))
import generate  # noqa: E402  (the generator's parameter ranges and fixed sounds)
RATE = 48000
FIRST_HIT = 0.25          # after the output level ramp
HIT_SPACING = 2.75        # longest attack + release, with room for the tail
HITS_PER_SEED = 3
SEEDS = (1, 2)
SPREAD_HITS_PER_SEED = 12  # more hits per seed, measured only for their place in timbre space
SPREAD_SEED_OFFSET = 1000  # their renders' seeds, so they draw other values than the first hits
KIT_SEEDS = (1, 2, 3)
DEMO_BEAT = ROOT / "resources" / "demo" / "demo-beat.mid"
FAMILIES = ["KICK", "SNR", "HAT", "NOISE", "PERC", "SYNTH", "FX"]
PART_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
SILENT_DB = -120.0
MEASURES_VERSION = "2"  # part of the cache key: raise it when a measure changes

# ---------------------------------------------------------------------------------------
# Rendering


def render(renderer, out, args):
    command = [renderer, "--sample-rate", str(RATE), "--bits", "32", "--out", str(out)] + args
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed: {done.stderr.strip()}")


def read_wav(path):
    rate, data = wavfile.read(path)
    assert rate == RATE, rate
    return data.astype(np.float64)


def hit_times():
    return [FIRST_HIT + HIT_SPACING * k for k in range(HITS_PER_SEED)]


# ---------------------------------------------------------------------------------------
# Measures


def db(x):
    return float(10.0 * np.log10(max(float(x), 1e-12)))


def k_weighted(x):
    """The two-stage K-weighting pre-filter at 48 kHz (ITU-R BS.1770)."""
    x = np.ascontiguousarray(x.T)
    shelf = signal.lfilter([1.53512485958697, -2.69169618940638, 1.19839281085285],
                           [1.0, -1.69065929318241, 0.73248077421585], x)
    return signal.lfilter([1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621], shelf).T


def block_powers(stereo, block=0.4, hop=0.1):
    """Mean square of the K-weighted signal per block, summed over the channels."""
    z = k_weighted(stereo) ** 2
    power = z.sum(axis=1)
    size, step = int(block * RATE), int(hop * RATE)
    if len(power) < size:
        power = np.pad(power, (0, size - len(power)))
    sums = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, len(power) - size + 1, step)
    return (sums[starts + size] - sums[starts]) / size


def momentary_max(stereo):
    return -0.691 + db(block_powers(stereo, hop=0.01).max())


def integrated_loudness(stereo):
    powers = block_powers(stereo, hop=0.1)
    loud = -0.691 + 10 * np.log10(np.maximum(powers, 1e-12))
    gated = powers[loud > -70]
    if len(gated) == 0:
        return SILENT_DB
    relative = -0.691 + db(gated.mean()) - 10
    gated = powers[(loud > -70) & (loud > relative)]
    return -0.691 + db(gated.mean())


def true_peak(stereo):
    x = np.ascontiguousarray(stereo.T)
    return 20 * np.log10(max(np.abs(signal.resample_poly(x, 4, 1, axis=1)).max(), 1e-9))


def envelope(x, seconds):
    size = max(1, int(seconds * RATE))
    sums = np.concatenate([[0.0], np.cumsum(x * x)])
    power = (sums[size:] - sums[:-size]) / size
    return np.sqrt(np.maximum(power, 0.0))


def band_shares(x):
    spectrum = np.abs(np.fft.rfft(x)) ** 2
    freqs = np.fft.rfftfreq(len(x), 1.0 / RATE)
    total = spectrum.sum() + 1e-30
    share = lambda lo, hi: db(spectrum[(freqs >= lo) & (freqs < hi)].sum() / total)
    return dict(centroid=float((freqs * spectrum).sum() / total), share_low=share(0, 150),
                share_body=share(120, 400), share_1k=share(1000, RATE), share_5k=share(5000, RATE))


def periodicity(x, start, frame=1024, longest_lag=960):
    """Highest normalised autocorrelation past the first zero crossing: near 1 for a tone,
    well under it for noise."""
    piece = x[start:start + frame + longest_lag]
    if len(piece) < frame + longest_lag:
        piece = np.pad(piece, (0, frame + longest_lag - len(piece)))
    head = piece[:frame]
    products = lagged_products(piece, head)
    sums = np.concatenate([[0.0], np.cumsum(piece ** 2)])
    energies = sums[frame:frame + longest_lag + 1] - sums[:longest_lag + 1]
    r = products / np.sqrt(np.maximum(energies * energies[0], 1e-30))
    negative = np.nonzero(r < 0)[0]
    if len(negative) == 0:
        return 1.0
    return float(r[negative[0]:].max())


def lagged_products(piece, head):
    """np.correlate(piece, head, "valid") through the FFT, which is many times faster here."""
    size = 1 << (len(piece) - 1).bit_length()
    products = np.fft.irfft(np.fft.rfft(piece, size) * np.conj(np.fft.rfft(head, size)), size)
    return products[:len(piece) - len(head) + 1]


def yin(x, start, window=480, shortest=10, longest=1200, threshold=0.2):
    """Fundamental frequency of the frame starting at start, or nan when it is not voiced."""
    piece = x[start:start + window + longest]
    if len(piece) < window + longest or np.abs(piece[:window]).max() < 1e-5:
        return float("nan")
    head = piece[:window]
    sums = np.concatenate([[0.0], np.cumsum(piece ** 2)])
    energies = sums[window:window + longest + 1] - sums[:longest + 1]
    diff = energies[0] + energies - 2 * lagged_products(piece, head)
    taus = np.arange(1, longest + 1)
    cmndf = np.ones(longest + 1)
    cmndf[1:] = diff[1:] * taus / np.maximum(np.cumsum(diff[1:]), 1e-30)
    below = np.nonzero(cmndf[shortest:] < threshold)[0]
    if len(below):
        tau = shortest + below[0]
        while tau + 1 <= longest and cmndf[tau + 1] < cmndf[tau]:
            tau += 1
    else:
        tau = shortest + int(np.argmin(cmndf[shortest:]))
        if cmndf[tau] > 0.45:
            return float("nan")
    if 1 <= tau < longest:
        a, b, c = cmndf[tau - 1], cmndf[tau], cmndf[tau + 1]
        bend = a - 2 * b + c
        tau = tau + (0.5 * (a - c) / bend if bend > 0 else 0.0)
    return RATE / tau


def pitch_track(x):
    """One pitch every 5 ms over the first 200 ms of the hit."""
    return [yin(x, int(t * RATE)) for t in np.arange(0.0, 0.2001, 0.005)]


def crossing_pitch(x, start=0.0005, seconds=0.01):
    """Mean frequency from zero crossings: follows a fast sweep that a window of periods smears."""
    piece = x[int(start * RATE):int((start + seconds) * RATE)]
    crossings = np.count_nonzero(np.signbit(piece[1:]) != np.signbit(piece[:-1]))
    return crossings / 2 / seconds if crossings >= 2 else float("nan")


def median_of(values):
    values = [v for v in values if np.isfinite(v)]
    return float(np.median(values)) if values else float("nan")


def measure_timbre(x):
    """The measures a hit's place in timbre space needs, from the mono hit x (None when silent)."""
    peak = np.abs(x).max()
    if peak < 1e-6:
        return None
    above = np.nonzero(np.abs(x) >= peak * 1e-3)[0]
    body = x[:above[-1] + 1]
    env = envelope(x, 0.01)
    m = dict(length=(above[-1] + 1) / RATE, periodicity=periodicity(x, int(np.argmax(env)) + int(0.002 * RATE)))
    m.update(band_shares(body))
    return m


def measure_hit(stereo):
    x = stereo.mean(axis=1)
    if np.abs(x).max() < 1e-6:
        return None
    sounding = np.nonzero(np.abs(x) > 1e-5)[0]
    stereo = stereo[:sounding[-1] + int(0.05 * RATE)]
    x = x[:len(stereo)]
    m = measure_timbre(x)
    peak = np.abs(x).max()
    body = x[:int(round(m["length"] * RATE))]
    env = envelope(x, 0.01)
    tail = x[max(0, sounding[-1] - int(0.005 * RATE)):sounding[-1] + 1]
    track = pitch_track(x)
    m.update(loudness=momentary_max(stereo), sample_peak=20 * np.log10(np.abs(stereo).max()),
             true_peak=true_peak(stereo),
             near_peak=np.count_nonzero(env[:len(body)] >= env.max() * 0.5) / RATE / m["length"],
             end_db=20 * np.log10(max(np.sqrt(np.mean(tail ** 2)), 1e-9) / env.max()),
             dc_db=20 * np.log10(max(abs(body.mean()), 1e-9) / peak),
             pitch_start=crossing_pitch(x), pitch_150=median_of(track[28:33]), pitch=median_of(track[6:]))
    m["drop"] = 12 * np.log2(m["pitch_start"] / m["pitch_150"]) if m["pitch_150"] > 0 else float("nan")
    return m


def descriptor(m):
    """Where a hit sits in timbre space; one unit is about one octave of brightness."""
    share = lambda d: 10 ** (d / 10)
    return np.array([np.log2(m["centroid"]), 0.5 * np.log2(m["length"]), 2 * share(m["share_low"]),
                     2 * share(m["share_body"]), 2 * share(m["share_1k"]), 2 * share(m["share_5k"]),
                     2 * m["periodicity"]])


def centre_and_spread(points):
    """Where a sound sits in timbre space and how far its hits stray from there: the per-axis
    median and the median distance from it, so that one odd hit moves neither."""
    centre = np.median(points, axis=0)
    return centre, float(np.median(np.linalg.norm(points - centre, axis=1)))


SHEET_SECONDS = dict(KICK=1.0, SNR=0.6, HAT=0.8, NOISE=1.6, PERC=1.6, SYNTH=1.6, FX=2.4)


def spectrogram(x, seconds=max(SHEET_SECONDS.values()), bins=72):
    x = x[:int(seconds * RATE)]
    x = np.pad(x, (0, int(seconds * RATE) - len(x)))
    freqs, _, power = signal.spectrogram(x, RATE, nperseg=1024, noverlap=1024 - 288)
    edges = np.geomspace(30, 20000, bins + 1)
    rows = [power[(freqs >= lo) & (freqs < hi)].mean(axis=0) if np.any((freqs >= lo) & (freqs < hi))
            else np.zeros(power.shape[1]) for lo, hi in zip(edges[:-1], edges[1:])]
    rows = np.array(rows)
    rows = np.where(np.isnan(rows), 0, rows)
    return (10 * np.log10(rows + 1e-14)).astype(np.float32)


def level_of(sound_file):
    text = Path(sound_file).read_text()
    return generate.from_normalised("Level", float(text.split('Level="')[1].split('"')[0]))


def render_hits(renderer, work, sound_file, seed, times, length):
    out = Path(work) / f"{seed}.wav"
    notes = sum((["--note", f"36@{t}"] for t in times), [])
    render(renderer, out, ["--sound", f"C={sound_file}", "--set", "Output_Amplitude=0", "--seed", str(seed),
                           "--length", str(length)] + notes)
    audio = read_wav(out)
    spacing = times[1] - times[0]
    return [audio[int(round(t * RATE)):int(round((t + spacing) * RATE))] for t in times]


def spread_hits(renderer, work, sound_file, seed, hits):
    """Timbre measures of more hits, close together (each given room for its longest measured
    length): the hit-to-hit spread, and the centre it is measured around, need many hits."""
    spacing = min(HIT_SPACING, 1.5 * max((h["length"] for h in hits), default=HIT_SPACING) + 0.15)
    times = [FIRST_HIT + spacing * k for k in range(SPREAD_HITS_PER_SEED)]
    pieces = render_hits(renderer, work, sound_file, SPREAD_SEED_OFFSET + seed, times, times[-1] + spacing)
    return [m for m in (measure_timbre(piece.mean(axis=1)) for piece in pieces) if m is not None]


def analyse_sound(job):
    renderer, sound_file, cache, seeds = job
    name = Path(sound_file).stem
    key = hashlib.sha256(Path(sound_file).read_bytes() + str(os.path.getmtime(renderer)).encode()
                         + MEASURES_VERSION.encode() + str(seeds).encode()).hexdigest()[:20]
    cached = Path(cache) / f"{name}-{key}.npz" if cache else None
    if cached and cached.exists():
        data = np.load(cached, allow_pickle=False)
        return json.loads(str(data["measures"])), data["spectrogram"]
    hits, timbres, picture = [], [], None
    with tempfile.TemporaryDirectory() as work:
        for seed in seeds:
            for piece in render_hits(renderer, work, sound_file, seed, hit_times(), FIRST_HIT + HIT_SPACING * HITS_PER_SEED):
                m = measure_hit(piece)
                if m is not None:
                    hits.append(m)
                if picture is None:
                    picture = spectrogram(piece.mean(axis=1))
        for seed in seeds:
            timbres += spread_hits(renderer, work, sound_file, seed, hits)
    result = summarise(name, hits, timbres, level_of(sound_file))
    if cached:
        np.savez(cached, measures=json.dumps(result), spectrogram=picture)
    return result, picture


def summarise(name, hits, timbres, level):
    s = dict(name=name, family=name.split("_")[0], level=level, hits=len(hits))
    if not hits:
        s["loudness"] = SILENT_DB
        return s
    for key in hits[0]:
        s[key] = median_of([h[key] for h in hits])
    for key in ("sample_peak", "true_peak", "end_db", "dc_db"):
        s[key] = float(max(h[key] for h in hits))
    s["length_max"] = float(max(h["length"] for h in hits))
    s["near_peak_max"] = float(max(h["near_peak"] for h in hits))
    s["periodicity_max"] = float(max(h["periodicity"] for h in hits))
    s["drop_min"] = float(min((h["drop"] for h in hits), default=float("nan")))
    s["pitch_150_max"] = float(max(h["pitch_150"] for h in hits))
    pitches = [h["pitch"] for h in hits if np.isfinite(h["pitch"])]
    s["pitch_spread"] = float(12 * np.log2(max(pitches) / min(pitches))) if len(pitches) > 1 else float("nan")
    cents = [1200 * np.log2(p / 440.0) for p in pitches]
    s["grid_cents"] = float(max((abs(c - round(c / 100) * 100) for c in cents), default=float("nan")))
    s["loudness_spread"] = float(max(h["loudness"] for h in hits) - min(h["loudness"] for h in hits))
    s["loudness_rel_level"] = s["loudness"] - level
    centre, s["spread"] = centre_and_spread(np.array([descriptor(h) for h in hits + timbres]))
    s["descriptor"] = centre.tolist()
    return s


# ---------------------------------------------------------------------------------------
# Kits


def analyse_kit(job):
    renderer, kit_file, seed = job
    with tempfile.TemporaryDirectory() as work:
        common = ["--kit", str(kit_file), "--midi", str(DEMO_BEAT), "--seed", str(seed)]
        render(renderer, Path(work) / "mix.wav", common)
        mix = read_wav(Path(work) / "mix.wav")
        render(renderer, Path(work) / "part.wav", common + ["--stems"])
        parts = []
        for index, part in enumerate(PART_NAMES):
            stem = read_wav(Path(work) / f"part-{'MAIN' if index == 0 else part}.wav")
            parts.append(integrated_loudness(stem))
        pitches = []
        if "Melodic" in Path(kit_file).stem:
            notes = sum((["--note", f"{36 + p}@{0.25 + 1.5 * p}"] for p in range(6)), [])
            render(renderer, Path(work) / "notes.wav", ["--kit", str(kit_file), "--seed", str(seed)] + notes)
            notes_audio = read_wav(Path(work) / "notes.wav").mean(axis=1)
            for p in range(6):
                start = int((0.25 + 1.5 * p) * RATE)
                pitches.append(median_of(pitch_track(notes_audio[start:start + RATE])[6:]))
    return dict(loudness=integrated_loudness(mix), true_peak=true_peak(mix),
                over=float(np.mean(np.abs(mix) >= 1.0)), parts=parts, pitches=pitches)


def summarise_kit(name, runs):
    parts = np.median(np.array([r["parts"] for r in runs]), axis=0)
    k = dict(name=name, loudness=float(np.median([r["loudness"] for r in runs])),
             loudness_min=float(min(r["loudness"] for r in runs)), loudness_max=float(max(r["loudness"] for r in runs)),
             true_peak=float(max(r["true_peak"] for r in runs)), over=float(max(r["over"] for r in runs)),
             loudest_part=PART_NAMES[int(np.argmax(parts))], kick_under_loudest=float(parts.max() - parts[0]))
    for part, value in zip(PART_NAMES, parts):
        k[f"part_{part}"] = float(value)
    pitches = runs[0]["pitches"]
    if pitches:
        notes = [12 * np.log2(p / 440.0) + 69 for p in pitches]
        k["notes"] = " ".join(f"{n:.2f}" for n in notes)
        k["distinct_notes"] = len({round(n) for n in notes})
        k["notes_off_grid_cents"] = float(max(abs(n - round(n)) for n in notes) * 100)
        k["notes_in_one_scale"] = int(any(all((round(n) - tonic) % 12 in (0, 2, 4, 5, 7, 9, 11) for n in notes)
                                          or all((round(n) - tonic) % 12 in (0, 2, 3, 5, 7, 8, 10) for n in notes)
                                          for tonic in range(12)))
    return k


# ---------------------------------------------------------------------------------------
# Checking against the targets


def matches(name, rule):
    patterns = rule.get("sounds", ["*"])
    excluded = rule.get("except", [])
    return (any(fnmatch.fnmatchcase(name, p) for p in patterns)
            and not any(fnmatch.fnmatchcase(name, p) for p in excluded))


def check_value(subject, measure, value, rule, misses):
    if value is None or not np.isfinite(value):
        misses.append(f"{subject}: {measure} could not be measured ({rule.get('why', '')})")
        return
    if "min" in rule and value < rule["min"]:
        misses.append(f"{subject}: {measure} {value:.3g} below {rule['min']} ({rule.get('why', '')})")
    if "max" in rule and value > rule["max"]:
        misses.append(f"{subject}: {measure} {value:.3g} above {rule['max']} ({rule.get('why', '')})")


def add_relative_measures(sounds):
    by_family = {}
    for s in sounds:
        by_family.setdefault(s["family"], []).append(s["loudness"])
    for s in sounds:
        s["loudness_from_median"] = s["loudness"] - float(np.median(by_family[s["family"]]))
    with_points = [s for s in sounds if "descriptor" in s]
    points = np.array([s["descriptor"] for s in with_points])
    spreads = np.array([s["spread"] for s in with_points])
    for i, s in enumerate(with_points):
        # Two sounds closer to each other than either one's own hit-to-hit spread are two
        # names for one sound; each sound is judged against the pair where that is nearest.
        ratios = np.linalg.norm(points - points[i], axis=1) / np.maximum(np.maximum(spreads, spreads[i]), 1e-9)
        ratios[i] = np.inf
        j = int(np.argmin(ratios))
        s["nearest"] = with_points[j]["name"]
        s["nearest_distance"] = float(np.linalg.norm(points[j] - points[i]))
        s["distance_over_spread"] = float(ratios[j])


def check(sounds, kits, targets):
    """Misses of the enforced targets, and of those the library does not meet yet."""
    misses, open_misses = [], []
    for rules, subjects in ((targets["sounds"], sounds), (targets["kits"], kits)):
        for rule in rules:
            found = misses if rule.get("enforced", True) else open_misses
            for subject in subjects:
                if matches(subject["name"], rule):
                    check_value(subject["name"], rule["measure"], subject.get(rule["measure"]), rule, found)
    return misses, open_misses


# ---------------------------------------------------------------------------------------
# Output


SOUND_COLUMNS = ["name", "family", "level", "loudness", "loudness_rel_level", "loudness_from_median", "loudness_spread",
                 "sample_peak", "true_peak", "length", "length_max", "near_peak", "near_peak_max", "end_db", "dc_db",
                 "centroid", "share_low", "share_body", "share_1k", "share_5k", "periodicity", "periodicity_max",
                 "pitch_start", "pitch_150", "pitch_150_max", "drop", "drop_min", "pitch", "grid_cents",
                 "pitch_spread", "spread", "nearest", "nearest_distance", "distance_over_spread", "hits"]
KIT_COLUMNS = ["name", "loudness", "loudness_min", "loudness_max", "true_peak", "over", "loudest_part",
               "kick_under_loudest"] + [f"part_{p}" for p in PART_NAMES] + [
               "notes", "distinct_notes", "notes_off_grid_cents", "notes_in_one_scale"]


def write_csv(path, columns, rows):
    with open(path, "w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(columns)
        for row in rows:
            writer.writerow([f"{row[c]:.4g}" if isinstance(row.get(c), float) else row.get(c, "") for c in columns])


def contact_sheet(path, family, sounds, pictures, columns=6):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    rows = (len(sounds) + columns - 1) // columns
    figure, axes = plt.subplots(rows, columns, figsize=(columns * 1.9, rows * 1.35 + 0.4), squeeze=False)
    for ax in axes.flat:
        ax.axis("off")
    for ax, s, picture in zip(axes.flat, sounds, pictures):
        top = picture.max()
        seconds = SHEET_SECONDS[family]
        picture = picture[:, :int(picture.shape[1] * seconds / max(SHEET_SECONDS.values()))]
        ax.imshow(picture, origin="lower", aspect="auto", cmap="magma", vmin=top - 80, vmax=top,
                  extent=(0, seconds, 0, picture.shape[0]), interpolation="nearest")
        ax.set_title(f"{s['name'][len(family) + 1:]}  {s['loudness']:.0f} LUFS", fontsize=7, pad=2)
    figure.suptitle(f"{family}: one hit each, 0 to {SHEET_SECONDS[family]} s, 30 Hz to 20 kHz (log)", fontsize=9)
    figure.tight_layout(pad=0.3, h_pad=0.4, w_pad=0.2)
    figure.savefig(path, dpi=56)
    plt.close(figure)


def family_summary(sounds, kits):
    lines = ["family  n  loudness(median, spread LU)  periodicity(min..max)  HF>1k dB(median)  >5k dB(median)  drop st(min)"]
    for family in FAMILIES:
        group = [s for s in sounds if s["family"] == family]
        if not group:
            continue
        loud = [s["loudness"] for s in group]
        per = [s["periodicity"] for s in group]
        lines.append(f"{family:6} {len(group):3}  {np.median(loud):7.1f} {max(loud) - min(loud):5.1f}   "
                     f"{min(per):.2f}..{max(per):.2f}   {np.median([s['share_1k'] for s in group]):6.1f}   "
                     f"{np.median([s['share_5k'] for s in group]):6.1f}   "
                     f"{np.nanmin([s.get('drop_min', np.nan) for s in group]):6.1f}")
    lines.append("kit                 LUFS   dBTP  kick under loudest part (LU)")
    for k in kits:
        lines.append(f"{k['name']:18} {k['loudness']:6.1f} {k['true_peak']:6.1f}  {k['kick_under_loudest']:5.1f} "
                     f"({k['loudest_part']})" + (f"  notes {k['notes']}" if "notes" in k else ""))
    return "\n".join(lines)


def calibrate(sounds, loudness):
    """Moves each designed sound's Level by its distance from the target loudness; the
    fixed sounds keep theirs."""
    levels_file = HERE / "levels.json"
    levels = json.loads(levels_file.read_text()) if levels_file.exists() else {}
    for s in sounds:
        if s["name"] not in generate.FIXED_SOUNDS:
            levels[s["name"]] = round(min(12.0, s["level"] + loudness - s["loudness"]), 2)
    levels_file.write_text(json.dumps(dict(sorted(levels.items())), indent=1) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", help="folder for sounds.csv, kits.csv and the contact sheets")
    parser.add_argument("--render", required=True, help="the torvanel-render program")
    parser.add_argument("--library", default=str(ROOT / "resources" / "factory"),
                        help="folder with sounds/ and kits/ (default: the committed factory library)")
    parser.add_argument("--only", nargs="*", help="sound name patterns to measure (no kits unless given in --kits)")
    parser.add_argument("--kits", nargs="*", help="kit name patterns to measure")
    parser.add_argument("--check", action="store_true", help="compare with targets.json; exit 1 on a miss")
    parser.add_argument("--targets", default=str(HERE / "targets.json"))
    parser.add_argument("--no-sheets", action="store_true", help="skip the contact sheets")
    parser.add_argument("--cache", help="folder that keeps measures between runs")
    parser.add_argument("--calibrate", action="store_true",
                        help="rewrite levels.json so every designed sound plays at the target loudness")
    parser.add_argument("--seeds", type=int, nargs="+", default=list(SEEDS),
                        help="render seeds of the sounds (to show that a result does not hang on them)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    options = parser.parse_args()

    out = Path(options.out)
    out.mkdir(parents=True, exist_ok=True)
    if options.cache:
        Path(options.cache).mkdir(parents=True, exist_ok=True)
    renderer = str(Path(options.render).resolve())
    library = Path(options.library).resolve()
    order = [line.split("/")[1] for line in (library / "order.txt").read_text().split()]
    sound_files = [library / "sounds" / n for n in order if n.endswith(".tvs")]
    kit_files = [library / "kits" / n for n in order if n.endswith(".tvp")]
    if options.only is not None:
        sound_files = [f for f in sound_files if any(fnmatch.fnmatchcase(f.stem, p) for p in options.only)]
        kit_files = [f for f in kit_files if options.kits and any(fnmatch.fnmatchcase(f.stem[3:], p) for p in options.kits)]
    elif options.kits is not None:
        kit_files = [f for f in kit_files if any(fnmatch.fnmatchcase(f.stem[3:], p) for p in options.kits)]

    with ProcessPoolExecutor(options.jobs) as pool:
        kit_jobs = [(renderer, f, seed) for f in kit_files for seed in KIT_SEEDS]
        kit_runs = pool.map(analyse_kit, kit_jobs)
        results = list(pool.map(analyse_sound, [(renderer, str(f), options.cache, tuple(options.seeds)) for f in sound_files]))
        kit_runs = list(kit_runs)
    sounds = [r[0] for r in results]
    pictures = {r[0]["name"]: r[1] for r in results}
    kits = [summarise_kit(f.stem[3:], kit_runs[i * len(KIT_SEEDS):(i + 1) * len(KIT_SEEDS)])
            for i, f in enumerate(kit_files)]
    add_relative_measures(sounds)

    write_csv(out / "sounds.csv", SOUND_COLUMNS, sounds)
    write_csv(out / "kits.csv", KIT_COLUMNS, kits)
    if not options.no_sheets:
        for family in FAMILIES:
            group = [s for s in sounds if s["family"] == family]
            if group:
                contact_sheet(out / f"{family}.png", family, group, [pictures[s["name"]] for s in group])
    print(family_summary(sounds, kits))
    if options.calibrate:
        calibrate(sounds, json.loads(Path(options.targets).read_text())["calibration_loudness"])
    if options.check:
        misses, open_misses = check(sounds, kits, json.loads(Path(options.targets).read_text()))
        for miss in open_misses:
            print("OPEN", miss)
        for miss in misses:
            print("MISS", miss)
        print(f"{len(misses)} targets missed, {len(open_misses)} misses of targets not enforced yet")
        return 1 if misses else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())

# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the null sink's monitor recorded, for the end-to-end scripts: the
left channel of s16le 44.1 kHz stereo, the marks the script took (name:sample),
the sounds in it and their pitch."""
import array

RATE = 44100
# Loudness in 5 ms blocks: loud above LOUD, silent below QUIET.
LOUD, QUIET, BLOCK = 1000, 300, 220


def load(path, mark_args):
    data = array.array('h')
    with open(path, 'rb') as f:
        data.frombytes(f.read())
    marks = {}
    for m in mark_args:
        name, at = m.rsplit(':', 1)
        marks[name] = int(at)
    return data[0::2], marks


def envelope(x):
    return [max(max(x[i:i + BLOCK]), -min(x[i:i + BLOCK]))
            for i in range(0, len(x) - BLOCK + 1, BLOCK)]


def sounds(x, env):
    """Runs of loud blocks, runs closer than 40 ms merged (a dropout on a busy
    machine), their ends refined to the sample."""
    runs = []
    for i, peak in enumerate(env):
        if peak <= LOUD:
            continue
        if runs and i - runs[-1][1] <= 8:
            runs[-1][1] = i
        else:
            runs.append([i, i])
    out = []
    for a, b in runs:
        lo, hi = max(0, (a - 1) * BLOCK), min(len(x), (b + 2) * BLOCK)
        start = next(i for i in range(lo, hi) if abs(x[i]) > LOUD)
        end = next(i for i in range(hi - 1, lo - 1, -1) if abs(x[i]) > LOUD)
        out.append((start, end))
    return out


def freq(x, a, b):
    """The median of the intervals between rising zero crossings, in Hz."""
    ups = []
    for i in range(max(0, a), min(len(x) - 1, b)):
        if x[i] < 0 <= x[i + 1]:
            ups.append(i + x[i] / (x[i] - x[i + 1]))
    gaps = sorted(v - u for u, v in zip(ups, ups[1:]))
    return RATE / gaps[len(gaps) // 2] if len(gaps) >= 5 else None


def dropped(x, a, b):
    """Samples of silent stretches of 2 ms or more (dropouts) in [a, b)."""
    quiet = run = 0
    for v in x[a:b]:
        if -30 < v < 30:
            run += 1
        else:
            if run >= 88:
                quiet += run
            run = 0
    return quiet


class Onsets:
    """Tells sound onsets in a stream of block peaks: a loud block after at
    least 200 ms (40 blocks) of silence. The blocks between the silence and
    the loud sound (a fade-in, or a block that holds the onset's first
    samples, neither silent nor loud) do not count as sound before it. With
    `armed`, sound right at the start is an onset too."""

    def __init__(self, armed=False):
        self.quiet = 0
        self.armed = armed

    def feed(self, peak):
        if peak < QUIET:
            self.quiet += 1
            self.armed = self.armed or self.quiet >= 40
            return False
        self.quiet = 0
        if peak <= LOUD:
            return False
        onset, self.armed = self.armed, False
        return onset


def watch(path, lines):
    """Answers each line "start skip count limit [now]" (frames, seconds,
    onsets, seconds) with "ok <frame>" once `count` onsets (sound after at
    least 200 ms of silence) have been recorded from `skip` seconds after
    `start` on, <frame> being where the last of them starts, or with "timeout"
    after `limit` seconds. With "now", sound at that very point counts as an
    onset too."""
    import os
    import time
    for line in lines:
        start, skip, count, limit, *now = line.split()
        pos = int(start) + int(float(skip) * RATE)
        deadline = time.monotonic() + float(limit)
        onsets = Onsets(armed=now == ['now'])
        found = at = 0
        with open(path, 'rb') as f:
            while found < int(count) and time.monotonic() < deadline:
                if os.path.getsize(path) // 4 < pos + BLOCK:
                    time.sleep(0.005)
                    continue
                f.seek(pos * 4)
                data = array.array('h')
                data.frombytes(f.read(BLOCK * 4))
                if onsets.feed(max(abs(v) for v in data[0::2])):
                    found += 1
                    at = pos
                pos += BLOCK
        print(f'ok {at}' if found >= int(count) else 'timeout', flush=True)


def selftest():
    """The onset rule on block peaks: (name, peaks, armed, blocks that are
    onsets)."""
    silence = [0] * 40
    cases = [
        ('after 200 ms of silence', silence + [9000, 9000], False, [40]),
        ('after 195 ms: none', [0] * 39 + [9000], False, []),
        ('a fade-in block first', silence + [977, 9500, 9500], False, [41]),
        ('two fade-in blocks first', silence + [400, 2000 // 3, 9500], False, [42]),
        ('sound at the start, armed', [9000, 9000], True, [0]),
        ('sound at the start, not armed', [9000, 9000], False, []),
        ('a dip inside a burst', silence + [9000, 200, 9000], False, [40]),
        ('a medium stretch after the silence', silence + [500] * 3 + [9000], False, [43]),
        ('two bursts', silence + [9000] * 3 + silence + [9000], False, [40, 83]),
    ]
    failed = 0
    for name, peaks, armed, want in cases:
        onsets = Onsets(armed)
        got = [i for i, p in enumerate(peaks) if onsets.feed(p)]
        print(f"{name}: {got} {'ok' if got == want else f'FAIL (want {want})'}")
        failed += got != want
    return failed


if __name__ == '__main__':
    import sys
    if len(sys.argv) == 3 and sys.argv[1] == 'watch':
        watch(sys.argv[2], sys.stdin)
    elif len(sys.argv) == 2 and sys.argv[1] == 'selftest':
        sys.exit(1 if selftest() else 0)
    else:
        sys.exit('usage: heard.py watch RAW | heard.py selftest')

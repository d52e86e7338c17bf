#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures and the summaries for run-compare.sh and run-load-bench.sh.

compare.py first-sound RAW THRESHOLD TIMEOUT -- COMMAND...
    RAW is being recorded (s16le, 44.1 kHz, stereo) from the sound card's
    monitor. Starts COMMAND (prints "pid N") and prints "first_sound_ms T":
    from the moment it was started to the first recorded sample louder than
    THRESHOLD, or "timeout". Then waits for COMMAND to end.
compare.py gesture RAW THRESHOLD TIMEOUT -- COMMAND...
    The same for a gesture (an xdotool command): T is counted from the
    moment COMMAND returned, once the X server has the event. First prints
    "peak_before P", the loudest sample of the last 0.3 s recorded before.
compare.py usage PID SECONDS
    CPU of the process and all its descendants over SECONDS, in % of one core
    ("cpu_percent"), then their proportional memory, summed ("pss_mib").
compare.py table RESULTS PROGRAM...
    RESULTS holds lines "round program figure value"; prints the tables of
    docs/performance.md: median of the rounds, then lowest and highest.
compare.py gaps RAW
    The tone test of run-load-bench.sh: in RAW (the recording of a 0.5 sine
    tone), from the first to the last sample of the left channel at or above
    1000, every run of samples below 1000 longer than 2 ms is a gap (the rule
    of tests/e2e/dropouts.sh). Prints "gaps N", "silence_ms" (their total),
    "longest_ms" (the longest quiet run, gap or not), "heard_s" (first to
    last loud sample) and "gap AT_S LENGTH_MS" for each of the first 100.
compare.py tone-end RAW SECONDS TIMEOUT
    RAW is being recorded. Returns once a tone of about SECONDS has been
    heard and the last 0.5 s were quiet, or 3 s were quiet after any sound
    ("ended"), or after TIMEOUT ("timeout", status 1).
compare.py seek RAW TIMEOUT -- COMMAND...
    RAW is being recorded while a pure 440 Hz tone plays. Fits the tone's
    phase on the last 50 ms recorded, runs COMMAND (the gesture that jumps
    elsewhere in the tone) and prints "first_sound_ms T": from the moment it
    returned to the first sample of the new place, that is the first sample
    off the old tone's course, or after it, when the old tone gave way to
    silence ("silence_ms" says how long), the first loud one. "timeout" when
    nothing changed (a jump by a whole number of periods cannot be heard).
compare.py quit PID WINDOW TIMEOUT -- COMMAND...
    PID is the station, WINDOW its main window. Runs COMMAND (the click on
    the quit button) and, from the moment it returned, prints "window_ms"
    (the window unmapped or gone: the end of its fade-out), "process_ms"
    (PID ended), "after_fade_ms" (the one less the other) and "tree_ms"
    (every process it had started ended too); "timeout" after TIMEOUT s.
compare.py load-table RESULTS
    RESULTS holds lines "round load program figure value" from
    run-load-bench.sh; prints its two tables.
"""
import array
import math
import os
import statistics
import subprocess
import sys
import time

RATE = 44100
FRAME = 4  # two 16-bit channels


def frames(raw):
    return os.path.getsize(raw) // FRAME


def samples(data):
    return memoryview(data[:len(data) // FRAME * FRAME]).cast('h')


def loud_frame(raw, start, threshold, deadline):
    """Index of the first frame from start with a sample above threshold.

    Looks every 50 ms, so as not to compete with the program being measured;
    None when there is none by the deadline.
    """
    position = start
    with open(raw, 'rb') as f:
        while True:
            f.seek(position * FRAME)
            data = f.read()
            for k, value in enumerate(samples(data)):
                if abs(value) > threshold:
                    return position + k // 2
            position += len(data) // FRAME
            if time.time() > deadline:
                return None
            time.sleep(0.05)


def peak_before(raw, seconds):
    end = frames(raw)
    count = min(end, int(seconds * RATE))
    with open(raw, 'rb') as f:
        f.seek((end - count) * FRAME)
        return max((abs(v) for v in samples(f.read(count * FRAME))), default=0)


def report(heard, mark):
    """The recording grows in real time, in steps of a few ms: the sound came
    as much later than the event as there is audio from the frame the file
    reached at the event (mark) to the loud frame (heard)."""
    if heard is None:
        print('timeout', flush=True)
    else:
        print(f'first_sound_ms {(heard - mark) * 1000 / RATE:.0f}', flush=True)


def first_sound(raw, threshold, timeout, command):
    mark = frames(raw)
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=sys.stderr)
    print(f'pid {process.pid}', flush=True)
    heard = loud_frame(raw, mark, threshold, time.time() + timeout)
    report(heard, mark)
    process.wait()
    return 0 if heard is not None else 1


def gesture(raw, threshold, timeout, command):
    print(f'peak_before {peak_before(raw, 0.3)}', flush=True)
    before = frames(raw)
    subprocess.run(command, check=True, stdout=sys.stderr)
    mark = frames(raw)
    heard = loud_frame(raw, before, threshold, time.time() + timeout)
    report(heard, mark)
    return 0 if heard is not None else 1


def parents():
    """pid -> parent pid of every process."""
    out = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as f:
                    fields = f.read().rsplit(')', 1)[1].split()
                out[int(entry)] = int(fields[1])
            except (OSError, IndexError, ValueError):
                pass
    return out


def tree(root):
    links = parents()
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += [p for p, parent in links.items() if parent == pid]
    return found


def cpu_ticks(pid):
    """User and system time of a process, all its threads, in clock ticks."""
    try:
        with open(f'/proc/{pid}/stat') as f:
            fields = f.read().rsplit(')', 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return None


def name(pid):
    try:
        with open(f'/proc/{pid}/cmdline', 'rb') as f:
            command = f.read().split(b'\0')
        return ' '.join(c.decode(errors='replace') for c in command[:2] if c)
    except OSError:
        return '?'


def pss_kib(pid):
    try:
        with open(f'/proc/{pid}/smaps_rollup') as f:
            for line in f:
                if line.startswith('Pss:'):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def usage(root, seconds):
    before = {pid: cpu_ticks(pid) for pid in tree(root)}
    start = time.time()
    time.sleep(seconds)
    elapsed = time.time() - start
    scale = 100 / os.sysconf('SC_CLK_TCK') / elapsed
    total_ticks = total_pss = 0
    for pid in tree(root):
        now = cpu_ticks(pid)
        ticks = now - (before.get(pid) or 0) if now is not None else 0
        pss = pss_kib(pid)
        total_ticks += ticks
        total_pss += pss
        print(f'process {pid} {name(pid)}: cpu {ticks * scale:.1f} %, pss {pss / 1024:.1f} MiB')
    print(f'cpu_percent {total_ticks * scale:.1f}')
    print(f'pss_mib {total_pss / 1024:.1f}')
    return 0


# The columns of the two tables: figure name, heading, decimals.
MAIN = [('first_sound_ms', 'first sound after the gesture (ms)', 0),
        ('resume_ms', 'resume after a 1 s pause (ms)', 0),
        ('cpu_playing', 'CPU while playing (% of one core)', 1),
        ('cpu_idle', 'CPU idle, nothing played yet (% of one core)', 1),
        ('pss_playing', 'PSS of the process tree while playing (MiB)', 0)]
START = [('window_shown_ms', 'start to window shown (ms)', 0),
         ('painted_ms', 'start to home page painted (ms)', 0),
         ('pss_idle', 'PSS before playing (MiB)', 0),
         ('again_open_ms', 'title pressed again at once after stop: first sound (ms)', 0),
         ('cpu_stopped', 'CPU idle after stop (% of one core)', 1),
         ('again_closed_ms', 'title pressed again after 10 s stopped: first sound (ms)', 0)]
LABELS = {'station': 'station', 'mpg123': 'mpg123 -o pulse',
          'ffplay': 'ffplay -nodisp -autoexit', 'mpv': 'mpv --no-video --ao=pulse'}


def cell(values, decimals):
    if not values:
        return ''
    text = [f'{v:.{decimals}f}' for v in (statistics.median(values), min(values), max(values))]
    return text[0] if len(values) == 1 else f'{text[0]} ({text[1]}–{text[2]})'


def table(results, programs):
    figures, by_round = {}, {}
    with open(results) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 4:  # a figure that could not be taken has no value
                round_, program, figure, value = fields
                figures.setdefault((program, figure), []).append(float(value))
                by_round.setdefault((round_, program), {})[figure] = value
    for columns, rows in ((MAIN, programs), (START, programs[:1])):
        print('| | ' + ' | '.join(heading for _, heading, _ in columns) + ' |')
        print('|---|' + '---:|' * len(columns))
        for program in rows:
            cells = [cell(figures.get((program, figure), []), decimals)
                     for figure, _, decimals in columns]
            print(f'| {LABELS.get(program, program)} | ' + ' | '.join(cells) + ' |')
        print()
    print('Median (lowest–highest) of the rounds. Round by round:')
    for (round_, program), values in sorted(by_round.items()):
        shown = [f'{figure} {values[figure]}' for figure, _, _ in MAIN + START if figure in values]
        print(f'- round {round_}, {program}: ' + ', '.join(shown))
    return 0


# The tone of run-load-bench.sh: a 0.5 sine dips below QUIET for about two
# samples at each zero crossing; a quiet run longer than 2 ms is a gap.
QUIET = 1000
GAP = RATE * 2 // 1000
TONE_HZ = 440


def left_channel(raw, start=0):
    data = array.array('h')
    with open(raw, 'rb') as f:
        f.seek(start * FRAME)
        chunk = f.read()
    data.frombytes(chunk[:len(chunk) // FRAME * FRAME])
    return data[0::2]


def gaps(raw):
    left = left_channel(raw)
    start = next((i for i, v in enumerate(left) if abs(v) >= QUIET), None)
    if start is None:
        print('nothing heard')
        return 1
    end = len(left) - 1
    while abs(left[end]) < QUIET:
        end -= 1
    found, longest, run = [], 0, 0
    for i in range(start, end + 1):
        if abs(left[i]) < QUIET:
            run += 1
            continue
        if run > GAP:
            found.append((i - run, run))
        longest = max(longest, run)
        run = 0
    print(f'gaps {len(found)}')
    print(f'silence_ms {sum(n for _, n in found) * 1000 / RATE:.1f}')
    print(f'longest_ms {longest * 1000 / RATE:.1f}')
    print(f'heard_s {(end - start) / RATE:.2f}')
    for at, n in found[:100]:
        print(f'gap {(at - start) / RATE:.3f} {n * 1000 / RATE:.1f}')
    return 0


def loud_blocks(left, block):
    """Whether each block of samples holds one at or above QUIET."""
    return [max(left[k:k + block], default=0) >= QUIET or
            min(left[k:k + block], default=0) <= -QUIET
            for k in range(0, len(left), block)]


def tone_end(raw, seconds, timeout):
    """Looks every 0.25 s in 10 ms blocks, so as not to compete with the
    program being measured."""
    block = RATE // 100
    deadline = time.time() + timeout
    position, first, last = 0, None, None
    while True:
        left = left_channel(raw, position)
        whole = len(left) // block * block
        for k, loud in enumerate(loud_blocks(left[:whole], block)):
            if loud:
                index = position + k * block
                first = index if first is None else first
                last = index + block
        position += whole
        if last is not None:
            quiet = (position - last) / RATE
            if (quiet >= 0.5 and (last - first) / RATE >= seconds - 0.5) or quiet >= 3:
                print('ended', flush=True)
                return 0
        if time.time() > deadline:
            print('timeout', flush=True)
            return 1
        time.sleep(0.25)


def tone_fit(left, offset):
    """Least-squares amplitude of sine and cosine at TONE_HZ over left, whose
    first sample is frame offset of the recording; and the RMS residual."""
    w = 2 * math.pi * TONE_HZ / RATE
    ss = sc = cc = xs = xc = 0.0
    for k, x in enumerate(left):
        s, c = math.sin(w * (offset + k)), math.cos(w * (offset + k))
        ss, sc, cc, xs, xc = ss + s * s, sc + s * c, cc + c * c, xs + x * s, xc + x * c
    det = ss * cc - sc * sc
    a, b = (xs * cc - xc * sc) / det, (xc * ss - xs * sc) / det
    residual = sum((x - a * math.sin(w * (offset + k)) - b * math.cos(w * (offset + k))) ** 2
                   for k, x in enumerate(left))
    return a, b, math.sqrt(residual / len(left))


def seek(raw, timeout, command):
    w = 2 * math.pi * TONE_HZ / RATE
    off = 1500  # off the old course: at half scale, a jump of about 1/70 of a period or more
    before = frames(raw)
    window = int(RATE * 0.05)
    a, b, residual = tone_fit(left_channel(raw, before - window)[:window], before - window)
    print(f'fit_residual {residual:.0f}', flush=True)
    if residual > 500 or math.hypot(a, b) < 4 * QUIET:
        print('unsteady: no steady tone before the gesture', flush=True)
        return 1
    subprocess.run(command, check=True, stdout=sys.stderr)
    mark = frames(raw)
    deadline = time.time() + timeout
    position, change, count, silent = before, None, 0, 0
    while True:
        left = left_channel(raw, position)
        for k, x in enumerate(left):
            i = position + k
            if change is None:
                # Three samples in a row off the old course; a sample lost
                # between two reads would not be one.
                count = count + 1 if abs(x - a * math.sin(w * i) - b * math.cos(w * i)) > off else 0
                if count == 3:
                    change, silent = i - 2, 0
                continue
            if abs(x) >= QUIET:
                if silent > GAP:
                    print(f'silence_ms {silent * 1000 / RATE:.0f}')
                    report(i, mark)
                else:
                    report(change, mark)
                return 0
            silent += 1
        position += len(left)
        if time.time() > deadline:
            print('timeout', flush=True)
            return 1
        time.sleep(0.05)


def ended(pid):
    """A process gone, or ended and not yet reaped by its parent."""
    try:
        with open(f'/proc/{pid}/stat') as f:
            return f.read().rsplit(')', 1)[1].split()[0] in ('Z', 'X')
    except (OSError, IndexError):
        return True


def mapped(window):
    result = subprocess.run(['xwininfo', '-id', window], capture_output=True, text=True)
    return result.returncode == 0 and 'IsViewable' in result.stdout


def quit_times(pid, window, timeout, command):
    family = tree(pid)
    print(f'processes {len(family)}', flush=True)
    subprocess.run(command, check=True, stdout=sys.stderr)
    start = time.monotonic()
    deadline = start + timeout
    times = {}
    while time.monotonic() < deadline:
        now = time.monotonic()
        if 'window' not in times and not mapped(window):
            times['window'] = now
        if 'process' not in times and ended(pid):
            times['process'] = now
            times.setdefault('window', now)
        if all(ended(p) for p in family):
            times['tree'] = now
            break
        time.sleep(0.001)
    for key in ('window', 'process', 'tree'):
        if key in times:
            print(f'{key}_ms {(times[key] - start) * 1000:.0f}')
    if 'window' in times and 'process' in times:
        print(f'after_fade_ms {(times["process"] - times["window"]) * 1000:.0f}')
    if 'tree' not in times:
        left = ', '.join(f'{p} {name(p)}' for p in family if not ended(p))
        print(f'timeout; still running: {left}', flush=True)
        return 1
    return 0


# The loads and gestures of run-load-bench.sh, in the order of its tables.
LOADS = {'loops': '16 busy loops', 'build': 'a build, -j 4', 'idle': 'idle'}
GESTURES = [('station', 'first_sound_ms', 'station: first sound after the press on the title'),
            ('station', 'resume_ms', 'station: resume after a 1 s pause'),
            ('station', 'seek_ms', 'station: seek (thumb dragged and released)'),
            ('station', 'sentence_ms', 'station: next sentence (Ctrl+Right while playing)'),
            ('station', 'quit_after_fade_ms', 'station: quit, end of the fade-out to the end of the process'),
            ('station', 'quit_tree_ms', 'station: quit, button to the end of every process (fade included)'),
            ('station', 'cpu_idle_percent', 'station: CPU before the first press, home page shown (% of one core)'),
            ('mpg123', 'first_sound_ms', 'mpg123 -o pulse: first sound after its start')]


def load_table(results):
    """Gaps round by round under each load, then silence, longest gap, tone
    heard and CPU over every measure; then the gestures, idle and loaded."""
    values, rounds = {}, {}
    with open(results) as f:
        for line in f:
            fields = line.split()
            if line.startswith('#') or len(fields) != 5 or fields[3] == 'gap':
                continue
            round_, load, program, figure, value = fields
            try:
                number = float(value)
            except ValueError:
                continue
            values.setdefault((load, program, figure), []).append(number)
            rounds.setdefault((load, program, figure), {})[round_] = value
    # A measure where nothing was heard has its tone heard (0 s), no gaps.
    loads = [load for load in ('loops', 'build')
             if any(key[0] == load and key[2] == 'heard_s' for key in values)]
    programs = [p for p in LABELS if any(key[1] == p and key[2] == 'heard_s' for key in values)]
    measured = {load: sorted({r for key, by_round in rounds.items() if key[0] == load
                              and key[2] == 'heard_s' for r in by_round}, key=int)
                for load in loads}

    def every(program, figure):
        return [v for load in loads for v in values.get((load, program, figure), [])]

    heading = [f'gaps over 2 ms, {LOADS[load]} (round by round)' for load in loads]
    heading += ['silence in gaps, total (ms)', 'longest gap (ms)', 'tone heard (s)',
                'CPU while playing (% of one core)']
    print('| | ' + ' | '.join(heading) + ' |')
    print('|---|' + '---:|' * len(heading))
    for program in programs:
        cells = []
        for load in loads:
            by_round = rounds.get((load, program, 'gaps'), {})
            cells.append(', '.join(by_round.get(r, '–') for r in measured[load]))
        silence, longest, heard = (every(program, f) for f in ('silence_ms', 'longest_ms', 'heard_s'))
        cells.append(f'{sum(silence):.0f}' if silence else '')
        cells.append(f'{max(longest):.1f}' if longest else '')
        span = sorted({f'{v:.1f}' for v in (min(heard), max(heard))}, key=float) if heard else []
        cells.append('–'.join(span))
        cells.append(cell(every(program, 'cpu_percent'), 1))
        print(f'| {LABELS[program]} | ' + ' | '.join(cells) + ' |')
    print()
    gesture_loads = [load for load in ('idle', 'loops')
                     if any(key[0] == load for key in values for p, g, _ in GESTURES
                            if key[1:] == (p, g))]
    if gesture_loads:
        print('| (ms) | ' + ' | '.join(LOADS[load] for load in gesture_loads) + ' |')
        print('|---|' + '---:|' * len(gesture_loads))
        for program, figure, label in GESTURES:
            decimals = 1 if figure.endswith('_percent') else 0
            cells = [cell(values.get((load, program, figure), []), decimals) for load in gesture_loads]
            print(f'| {label} | ' + ' | '.join(cells) + ' |')
        print()
        print('Median (lowest–highest) of the rounds.')
    return 0


def main(argv):
    if len(argv) >= 6 and argv[1] in ('first-sound', 'gesture') and argv[5] == '--':
        run = first_sound if argv[1] == 'first-sound' else gesture
        return run(argv[2], int(argv[3]), float(argv[4]), argv[6:])
    if len(argv) == 4 and argv[1] == 'usage':
        return usage(int(argv[2]), float(argv[3]))
    if len(argv) >= 4 and argv[1] == 'table':
        return table(argv[2], argv[3:])
    if len(argv) >= 5 and argv[1] == 'seek' and argv[4] == '--':
        return seek(argv[2], float(argv[3]), argv[5:])
    if len(argv) == 3 and argv[1] == 'gaps':
        return gaps(argv[2])
    if len(argv) == 5 and argv[1] == 'tone-end':
        return tone_end(argv[2], float(argv[3]), float(argv[4]))
    if len(argv) >= 6 and argv[1] == 'quit' and argv[5] == '--':
        return quit_times(int(argv[2]), argv[3], float(argv[4]), argv[6:])
    if len(argv) == 3 and argv[1] == 'load-table':
        return load_table(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))

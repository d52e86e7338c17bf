#!/usr/bin/env python3
"""Measures and the summary for run-compare.sh.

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
"""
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


def main(argv):
    if len(argv) >= 6 and argv[1] in ('first-sound', 'gesture') and argv[5] == '--':
        run = first_sound if argv[1] == 'first-sound' else gesture
        return run(argv[2], int(argv[3]), float(argv[4]), argv[6:])
    if len(argv) == 4 and argv[1] == 'usage':
        return usage(int(argv[2]), float(argv[3]))
    if len(argv) >= 4 and argv[1] == 'table':
        return table(argv[2], argv[3:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))

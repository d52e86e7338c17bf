#!/usr/bin/env python3
"""Measures for run-compare.sh.

compare.py first-sound RAW THRESHOLD TIMEOUT -- COMMAND...
    RAW is being recorded (s16le, 44.1 kHz, stereo) from the sound card's
    monitor. Runs COMMAND (prints "pid N") and prints "first_sound_ms T": from
    the moment it was started to the first recorded sample louder than
    THRESHOLD, or "timeout". Then waits for COMMAND to end.
compare.py usage PID SECONDS
    CPU of the process and all its descendants over SECONDS, in % of one core
    ("cpu_percent"), then their proportional memory, summed ("pss_mib").
"""
import os
import subprocess
import sys
import time

RATE = 44100
FRAME = 4  # two 16-bit channels


def frames(raw):
    return os.path.getsize(raw) // FRAME


def first_loud(raw, start, threshold, deadline):
    """Wall time of the first frame from start with a sample above threshold.

    Frames reach the file as they are captured: a frame found at index i when
    the file holds n frames at time t was captured (n - i) / RATE before t,
    give or take the recorder's step. Frames lost before it do not matter.
    """
    position = start
    with open(raw, 'rb') as f:
        while time.time() < deadline:
            now = time.time()
            end = frames(raw)
            if end > position:
                f.seek(position * FRAME)
                data = f.read((end - position) * FRAME)
                usable = len(data) // FRAME * FRAME
                for k, value in enumerate(memoryview(data[:usable]).cast('h')):
                    if abs(value) > threshold:
                        return now - (end - position - k // 2) / RATE
                position += usable // FRAME
            time.sleep(0.001)
    return None


def first_sound(raw, threshold, timeout, command):
    start = frames(raw)
    started = time.time()
    process = subprocess.Popen(command)
    print(f'pid {process.pid}', flush=True)
    heard = first_loud(raw, start, threshold, started + timeout)
    if heard is None:
        print('timeout', flush=True)
    else:
        print(f'first_sound_ms {(heard - started) * 1000:.0f}', flush=True)
    process.wait()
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
    processes = tree(root)
    for pid in processes:
        now = cpu_ticks(pid)
        ticks = now - (before.get(pid) or 0) if now is not None else 0
        pss = pss_kib(pid)
        total_ticks += ticks
        total_pss += pss
        print(f'process {pid} {name(pid)}: cpu {ticks * scale:.1f} %, pss {pss / 1024:.1f} MiB')
    print(f'cpu_percent {total_ticks * scale:.1f}')
    print(f'pss_mib {total_pss / 1024:.1f}')
    return 0


def main(argv):
    if len(argv) >= 6 and argv[1] == 'first-sound' and argv[5] == '--':
        return first_sound(argv[2], int(argv[3]), float(argv[4]), argv[6:])
    if len(argv) == 4 and argv[1] == 'usage':
        return usage(int(argv[2]), float(argv[3]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))

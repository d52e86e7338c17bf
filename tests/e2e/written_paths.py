#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists what a process tree traced with `strace -f -y -s 4096` wrote to disk.

Every successful open for writing or creating, creat, mkdir, rename, unlink,
link, symlink, truncate and ftruncate names its path(s); those outside the
allowed places are printed and the exit status is 1.

Usage: written_paths.py TRACE CWD ALLOWED_FILE ALLOWED_FOLDER...
  CWD: the traced program's current directory, for relative paths named
  before a process shows its own.
  ALLOWED_FILE: the one file it may write outside the allowed folders.
"""
import os
import re
import sys

# pid, then either a whole call, an unfinished one or the rest of one resumed.
LINE = re.compile(r'^(\d+) +(.*)$')
CALL = re.compile(r'^(\w+)\((.*)\) += (-?\d+)(.*)$')
UNFINISHED = ' <unfinished ...>'
RESUMED = re.compile(r'^<\.\.\. (\w+) resumed>(.*)$')
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
FD_PATH = re.compile(r'^(?:-?\d+|AT_FDCWD)<(.*)>$')
WRITE_FLAGS = ('O_WRONLY', 'O_RDWR', 'O_CREAT', 'O_TRUNC')
# Files that are not on a disk: pipes, sockets, anonymous memory.
NOT_ON_DISK = ('pipe:', 'socket:', 'anon_inode:', '/memfd:', 'memfd:')


def unescape(text):
    """strace writes bytes outside printable ASCII as C escapes."""
    raw = text.encode('latin-1', 'backslashreplace').decode('unicode_escape')
    return raw.encode('latin-1', 'replace').decode('utf-8', 'replace')


def calls(lines):
    """Yields (pid, name, arguments, result, rest) with split calls joined."""
    pending = {}
    for line in lines:
        m = LINE.match(line.rstrip('\n'))
        if not m:
            continue
        pid, text = m.group(1), m.group(2)
        if text.endswith(UNFINISHED):
            pending[pid] = text[:-len(UNFINISHED)]
            continue
        resumed = RESUMED.match(text)
        if resumed:
            text = pending.pop(pid, resumed.group(1) + '(') + resumed.group(2)
        call = CALL.match(text)
        if call:
            yield pid, call.group(1), call.group(2), int(call.group(3)), call.group(4)


def strings(arguments):
    return [unescape(s) for s in STRING.findall(arguments)]


def fd_path(argument):
    """The path strace -y shows for a descriptor: 5</tmp/x> gives /tmp/x."""
    m = FD_PATH.match(argument.strip())
    return unescape(m.group(1)) if m else None


def split_arguments(arguments):
    """Top-level comma split that keeps quoted strings and <...> whole."""
    out, depth, quoted, current = [], 0, False, ''
    i = 0
    while i < len(arguments):
        c = arguments[i]
        if quoted:
            current += c
            if c == '\\' and i + 1 < len(arguments):
                current += arguments[i + 1]
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted, current = True, current + c
        elif c in '<[{(':
            depth, current = depth + 1, current + c
        elif c in '>]})':
            depth, current = depth - 1, current + c
        elif c == ',' and depth == 0:
            out.append(current.strip())
            current = ''
        else:
            current += c
        i += 1
    if current.strip():
        out.append(current.strip())
    return out


def resolve(path, base, cwd):
    """An absolute path for one named relative to a descriptor or the cwd."""
    if path.startswith('/'):
        return os.path.normpath(path)
    return os.path.normpath(os.path.join(base or cwd, path))


def written(name, arguments, result, rest, cwd):
    """The paths one successful call wrote, created or removed."""
    args = split_arguments(arguments)
    if name in ('open', 'creat', 'openat'):
        at = 1 if name == 'openat' else 0
        flags = args[at + 1] if len(args) > at + 1 else ''
        if name != 'creat' and not any(f in flags for f in WRITE_FLAGS):
            return []
        # With -y the new descriptor shows the resolved path.
        shown = re.match(r'^<(.*)>', rest.strip())
        if shown:
            return [unescape(shown.group(1))]
        base = fd_path(args[0]) if at else None
        return [resolve(strings(args[at])[0], base, cwd)]
    if name == 'ftruncate':
        path = fd_path(args[0])
        return [path] if path else []
    # Calls naming paths: the *at forms pair a descriptor with each path.
    pairs = []
    if name in ('mkdir', 'unlink', 'truncate', 'rename', 'link'):
        pairs = [(None, a) for a in args if a.startswith('"')]
    elif name == 'symlink':
        pairs = [(None, args[1])]
    elif name in ('mkdirat', 'unlinkat'):
        pairs = [(fd_path(args[0]), args[1])]
    elif name in ('renameat', 'renameat2'):
        pairs = [(fd_path(args[0]), args[1]), (fd_path(args[2]), args[3])]
    elif name == 'symlinkat':
        pairs = [(fd_path(args[1]), args[2])]
    elif name == 'linkat':
        pairs = [(fd_path(args[0]), args[1]), (fd_path(args[2]), args[3])]
    return [resolve(strings(p)[0], base, cwd) for base, p in pairs if strings(p)]


def allowed(path, allowed_file, folders, pids):
    if path.startswith(NOT_ON_DISK) or path == allowed_file:
        return True
    path = path.removesuffix(' (deleted)')
    if path == allowed_file:
        return True
    for folder in folders:
        if path == folder or path.startswith(folder.rstrip('/') + '/'):
            return True
    m = re.match(r'^/proc/(self|thread-self|\d+)(/|$)', path)
    return bool(m) and (m.group(1) in ('self', 'thread-self') or m.group(1) in pids)


def main():
    trace, cwd, allowed_file = sys.argv[1], sys.argv[2], sys.argv[3]
    folders = [os.path.normpath(f) for f in sys.argv[4:]] + ['/dev']
    with open(trace, encoding='latin-1') as f:
        traced = list(calls(f))
    pids = {pid for pid, *_ in traced}
    bad, count, cwds = {}, 0, {}
    for pid, name, arguments, result, rest in traced:
        # Each process's current directory, as -y shows it beside AT_FDCWD.
        shown = re.search(r'AT_FDCWD<([^>]*)>', arguments)
        if shown:
            cwds[pid] = unescape(shown.group(1))
        if result < 0:
            continue
        for path in written(name, arguments, result, rest, cwds.get(pid, cwd)):
            count += 1
            if not allowed(path, allowed_file, folders, pids):
                bad.setdefault(path, set()).add(name)
    print(f'{len(traced)} calls traced from {len(pids)} processes, {count} writes')
    for path in sorted(bad):
        print(f'written outside the allowed places: {path} ({", ".join(sorted(bad[path]))})')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Watches a folder with inotify and kills a process (SIGKILL) the moment a given event happens there.

    killwatch.py FOLDER EVENT NAME_REGEX PID [SECONDS]

EVENT is one of create, modify, close_write, moved_from, moved_to, delete. Prints "armed" once the
watch is in place, then the event that fired ("<event> <name>"), and exits 0 after the kill; exits 1
when nothing matched within SECONDS (default 60).

    killwatch.py --times FOLDER SECONDS

prints every event of the folder with a monotonic time in seconds, until SECONDS have passed.
"""
import ctypes
import os
import re
import select
import signal
import struct
import sys
import time

EVENTS = {
    "modify": 0x002,
    "close_write": 0x008,
    "moved_from": 0x040,
    "moved_to": 0x080,
    "create": 0x100,
    "delete": 0x200,
}

libc = ctypes.CDLL(None, use_errno=True)


def watch(folder, mask):
    fd = libc.inotify_init1(os.O_CLOEXEC)
    if fd < 0 or libc.inotify_add_watch(fd, os.fsencode(folder), mask) < 0:
        sys.exit(f"killwatch: inotify on {folder}: {os.strerror(ctypes.get_errno())}")
    return fd


def events(fd, deadline):
    """Yields (mask, name) until the deadline."""
    while True:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return
        data = os.read(fd, 65536)
        at = 0
        while at < len(data):
            _, mask, _, length = struct.unpack_from("iIII", data, at)
            name = data[at + 16 : at + 16 + length].rstrip(b"\0").decode("utf-8", "replace")
            at += 16 + length
            yield mask, name


def main(argv):
    if argv[1:2] == ["--times"]:
        folder, seconds = argv[2], float(argv[3])
        fd = watch(folder, sum(EVENTS.values()))
        print("armed", flush=True)
        for mask, name in events(fd, time.monotonic() + seconds):
            kinds = ",".join(k for k, bit in EVENTS.items() if mask & bit)
            print(f"{time.monotonic():.6f} {kinds} {name}", flush=True)
        return 0
    folder, event, pattern, pid = argv[1], argv[2], re.compile(argv[3]), int(argv[4])
    seconds = float(argv[5]) if len(argv) > 5 else 60.0
    bit = EVENTS[event]
    fd = watch(folder, bit)
    print("armed", flush=True)
    for mask, name in events(fd, time.monotonic() + seconds):
        if mask & bit and pattern.fullmatch(name):
            os.kill(pid, signal.SIGKILL)
            print(f"{event} {name}", flush=True)
            return 0
    print(f"killwatch: no {event} of {pattern.pattern} in {seconds:g}s", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

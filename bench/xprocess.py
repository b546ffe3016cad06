"""Whole-process measurements on a private X server (the end-to-end test's
XSession): programs started under mapwait, which reports their windows as
they are mapped, and what the kernel counts for a process in /proc."""

import os
import select
import signal
import subprocess
import time

from layout import BOARD, CLIENT_SIZES


class Launched:
    """A program started under mapwait on the given X server."""

    def __init__(self, mapwait, argv, xserver):
        self.process = subprocess.Popen([mapwait, *argv], env=xserver.env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self._buffer = b""
        first = self._line(10)
        if not first.startswith("started "):
            raise RuntimeError(f"mapwait: {first!r}")
        self.pid = int(first.split()[1])

    def _line(self, timeout):
        deadline = time.monotonic() + timeout
        fd = self.process.stdout.fileno()
        while b"\n" not in self._buffer:
            ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(fd, 4096) if ready else b""
            if not chunk:
                raise RuntimeError(f"no word from mapwait for {self.pid}")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        return line.decode()

    def next_event(self, kind, timeout=10, min_width=0):
        """(window, microseconds since the start, width, height) of the next
        window at least min_width wide to be mapped (kind "map") or painted
        whole for the first time ("paint")."""
        while True:
            fields = self._line(timeout).split()
            if fields[0] == "exit":
                raise RuntimeError(f"the program ended with status {fields[1]}")
            width, height = (int(v) for v in fields[3].split("x"))
            if fields[0] == kind and width >= min_width:
                return fields[1], int(fields[2]), width, height

    def next_map(self, timeout=10, min_width=0):
        return self.next_event("map", timeout, min_width)

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.kill(self.pid, signal.SIGKILL)
            self.process.wait()


def go_to_board(xserver, launched):
    """ "J" on the splash window; returns once the board window is mapped."""
    found = xserver.run("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(launched.pid))
    window = found.stdout.split()[0].decode()
    xserver.run("xdotool", "windowactivate", "--sync", window, "key", "j")
    launched.next_map(timeout=60, min_width=CLIENT_SIZES[BOARD][0])


def memory_kib(pid):
    """Resident set and proportional set size, in KiB."""
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                values[key] = int(rest.split()[0])
    return values["Rss"], values["Pss"]


def cpu_sample(pid):
    """CPU time and context switches of a process, all its threads summed:
    (nanoseconds on a CPU from schedstat, clock ticks of utime + stime from
    stat, voluntary + involuntary context switches)."""
    nanoseconds = 0
    switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                nanoseconds += int(schedstat.read().split()[0])
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    return nanoseconds, ticks, switches

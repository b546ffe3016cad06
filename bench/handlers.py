"""The headless figures: the cost of the board's handlers, timed by Google
Benchmark and counted in instructions by callgrind, and what the idle board
draws again in virtual time."""

import collections
import json
import os
import re
import subprocess
import tempfile

# Benchmark, and the handler it calls, whose instructions a call counts.
HANDLERS = [
    ("BM_Timer1Tick/0", "TForm2::Timer1Timer"),
    ("BM_Timer1Tick/35", "TForm2::Timer1Timer"),
    ("BM_Timer2Tick/0", "TForm2::Timer2Timer"),
    ("BM_Timer2Tick/35", "TForm2::Timer2Timer"),
    ("BM_Timer3Tick", "TForm2::Timer3Timer"),
    ("BM_SplashTimer1Tick", "TForm1::Timer1Timer"),
    ("BM_MoveHandler", "TForm2::DropDisc"),
    ("BM_MoveClick", "TApplication::Click"),
]


def benchmark_times(binary):
    """Median CPU time of each benchmark, in ns, over 5 repetitions."""
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2"],
                         capture_output=True, check=True, text=True).stdout
    return {b["run_name"]: b["cpu_time"] for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}


def _call_edges(path):
    """{(caller, callee): [calls, inclusive instructions]} from a callgrind
    output file (names compressed as "(id) name" on first use)."""
    names = {}
    edges = collections.defaultdict(lambda: [0, 0])
    caller = callee = None
    calls = None
    with open(path) as data:
        for line in data:
            named = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?", line)
            if named:
                kind, ident, name = named.groups()
                if name:
                    names[ident] = name.strip()
                if kind == "fn":
                    caller = ident
                else:
                    callee = ident
                continue
            counted = re.match(r"calls=(\d+)", line)
            if counted:
                calls = int(counted.group(1))
            elif calls is not None and callee is not None:
                edge = edges[(names[caller], names[callee])]
                edge[0] += calls
                edge[1] += int(line.split()[1])
                calls = None
    return edges


def handler_instructions(binary):
    """Instructions a call of each handler executes, counted by callgrind:
    exact and independent of the machine's load."""
    counts = {}
    with tempfile.TemporaryDirectory() as scratch:
        for benchmark, handler in HANDLERS:
            out = os.path.join(scratch, "callgrind.out")
            subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", binary,
                            f"--benchmark_filter=^{re.escape(benchmark)}$", "--benchmark_min_time=0.05"],
                           capture_output=True, check=True)
            for (caller, callee), (calls, cost) in _call_edges(out).items():
                if "BM_" in caller and callee.startswith(handler + "("):
                    counts[benchmark] = cost / calls
    return counts


def idle_repaints(binary, seconds):
    """[(what, kind, shown or hidden, changes, changes a second)]."""
    out = subprocess.run([binary, str(seconds)], capture_output=True, check=True, text=True).stdout
    return [tuple(line.split()) for line in out.splitlines()]

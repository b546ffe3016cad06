#!/usr/bin/env python3
"""Measures the game against its targets and against a bare Qt 6 program,
and prints one table. bench/run.sh builds what it needs and calls it; see
bench/README.md for what each figure means."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

from handlers import benchmark_times, handler_instructions, idle_repaints
from lag import FIGURES as LAG_FIGURES, cells as lag_cells, play as play_games
# The private X server of the end-to-end tests.
from sessions import XSession
from xprocess import Launched, cpu_sample, go_to_board, memory_kib

CLOCK_TICK = os.sysconf("SC_CLK_TCK")


def start_once(tools, argv, xserver, settle):
    """Exec to the first window mapped and to its first complete paint, in
    ms; then, after `settle` seconds, the resident and proportional set sizes
    in KiB."""
    launched = Launched(tools["mapwait"], argv, xserver)
    try:
        _, mapped, _, _ = launched.next_event("map")
        _, painted, _, _ = launched.next_event("paint")
        time.sleep(settle)
        rss, pss = memory_kib(launched.pid)
    finally:
        launched.stop()
    time.sleep(0.3)
    return mapped / 1000, rss, pss, painted / 1000


def start_up(tools, xserver, runs, settle, games):
    """Runs of the bare program and of each game in turn, after one of each
    to warm the caches: {name: [(ms, rss, pss, painted ms), ...]}, and for
    each game the ratios of its runs to the bare program's run of the same
    round."""
    order = [("bare", [tools["bare_qt"]])] + [(name, [path]) for name, path in games]
    for _, argv in order:
        start_once(tools, argv, xserver, 0.2)
    results = {name: [] for name, _ in order}
    for run in range(runs):
        for name, argv in (order if run % 2 == 0 else order[::-1]):
            results[name].append(start_once(tools, argv, xserver, settle))
    ratios = {name: [(q[0] / b[0], q[3] / b[3]) for q, b in zip(results[name], results["bare"])]
              for name, _ in games}
    return results, ratios


def idle(tools, argv, xserver, seconds, to_board):
    """With no input for `seconds`: CPU ms a second (from schedstat and from
    /proc/PID/stat) and wake-ups a second of the program, and CPU ms a second
    of the X server and of openbox. The game first goes through "&Jouer" to
    its board."""
    launched = Launched(tools["mapwait"], argv, xserver)
    try:
        launched.next_map()
        if to_board:
            go_to_board(xserver, launched)
        time.sleep(2)
        pids = [launched.pid, xserver.server.pid, xserver.window_manager.pid]
        before = [cpu_sample(p) for p in pids]
        time.sleep(seconds)
        after = [cpu_sample(p) for p in pids]
    finally:
        launched.stop()
    ms = [(a[0] - b[0]) / 1e6 / seconds for a, b in zip(after, before)]
    return {"cpu": ms[0], "stat": (after[0][1] - before[0][1]) * 1000 / CLOCK_TICK / seconds,
            "wakeups": (after[0][2] - before[0][2]) / seconds, "xvfb": ms[1], "openbox": ms[2]}


def idle_rounds(tools, xserver, seconds, rounds, runs):
    """Each of `runs` (key, argv, to_board) measured idle `rounds` times, in
    turn, the order reversed every other round, so that a busy moment of the
    machine falls on every program alike: {key: {figure: [one value a round]}}."""
    samples = {key: [] for key, _, _ in runs}
    for round_ in range(rounds):
        for key, argv, to_board in (runs if round_ % 2 == 0 else runs[::-1]):
            samples[key].append(idle(tools, argv, xserver, seconds, to_board))
    return {key: {figure: [s[figure] for s in taken] for figure in taken[0]} for key, taken in samples.items()}


def median_lowest(values, digits):
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f})"


def idle_instructions(tools, argv, xserver, seconds, to_board):
    """Instructions a second the program executes while idle, counted by
    callgrind: what the program itself does, apart from the kernel, the
    machine and its load."""
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "callgrind.out")
        launched = Launched(tools["mapwait"], ["valgrind", "--tool=callgrind", "--instr-atstart=no",
                                               f"--callgrind-out-file={out}", *argv], xserver)
        try:
            launched.next_map(timeout=60)
            if to_board:
                go_to_board(xserver, launched)
            time.sleep(3)
            control = ["callgrind_control", str(launched.pid)]
            subprocess.run(control[:1] + ["--instr=on"] + control[1:], capture_output=True, check=True)
            time.sleep(seconds)
            subprocess.run(control[:1] + ["--dump"] + control[1:], capture_output=True, check=True)
        finally:
            launched.stop()
        # The requested dump is the first part; the rest came after it.
        with open(out + ".1") as dump:
            totals = next(int(line.split()[1]) for line in dump if line.startswith("totals:"))
        return totals / seconds


def spread(values):
    return f"{statistics.median(values):.1f} ({min(values):.1f} to {max(values):.1f})"


def verdict(ok):
    return "met" if ok else "MISSED"


def ratio_text(game, bare, pairs):
    return (f"{statistics.median(game) / statistics.median(bare):.2f}; "
            f"{statistics.median(pairs):.2f} ({min(pairs):.2f} to {max(pairs):.2f}); {min(game) / min(bare):.2f}")


def start_up_rows(runs, startup, ratios, names):
    def median_mib(name, field):
        return statistics.median(r[field] for r in startup[name]) / 1024

    def row(label, cells, bare, target="", result=""):
        return (label, *cells, bare, target, result)

    bare = startup["bare"]
    # Judged on the lowest times: another guest of a virtual machine only
    # ever makes a start slower, and the fastest of many starts in turn is
    # the one nearest what each program costs itself.
    mapped = {n: min(r[0] for r in startup[n]) / min(r[0] for r in bare) for n in names}
    rss = {n: median_mib(n, 1) for n in names + ["bare"]}
    return [
        row(f"Start-up: exec to splash mapped, ms, median (min to max) of {runs} runs each, in turn",
            [spread([r[0] for r in startup[n]]) for n in names], spread([r[0] for r in bare])),
        row("Start-up ratio, mapped: of the medians; median (min to max) of the pairs; of the lowest",
            [ratio_text([r[0] for r in startup[n]], [r[0] for r in bare], [p[0] for p in ratios[n]]) for n in names],
            "1", "<= 1.05 (lowest)", verdict(mapped[names[0]] <= 1.05)),
        row("Start-up: exec to splash painted whole, ms, median (min to max)",
            [spread([r[3] for r in startup[n]]) for n in names], spread([r[3] for r in bare])),
        row("Start-up ratio, painted: of the medians; median (min to max) of the pairs; of the lowest",
            [ratio_text([r[3] for r in startup[n]], [r[3] for r in bare], [p[1] for p in ratios[n]]) for n in names],
            "1"),
        row("Resident set after start, MiB (median)", [f"{rss[n]:.1f}" for n in names], f"{rss['bare']:.1f}",
            "<= bare + 2", verdict(rss[names[0]] <= rss["bare"] + 2)),
        row("Proportional set size after start, MiB (median)", [f"{median_mib(n, 2):.1f}" for n in names],
            f"{median_mib('bare', 2):.1f}"),
    ]


def idle_rows(seconds, rounds, where, games, floor, floor_name):
    """Rows of one idle state of each game against its floor, measured in
    the same run: the program's wake-ups and CPU may exceed the floor's by
    3 a second and 0.5 ms a second. Each cell is the median of the rounds
    and, in brackets, the lowest. Wake-ups are judged on the median. CPU is
    judged on the lowest: another guest of a virtual machine only ever adds
    CPU time, to the program and to its floor alike, so the lowest of
    several rounds is the one nearest what each costs itself."""
    def cells(key, digits):
        return [median_lowest(g[key], digits) for g in games], f"{median_lowest(floor[key], digits)} ({floor_name})"
    wakeups, floor_wakeups = cells("wakeups", 1)
    cpu, floor_cpu = cells("cpu", 3)
    stat, floor_stat = cells("stat", 2)
    xvfb, floor_xvfb = cells("xvfb", 3)
    openbox, floor_openbox = cells("openbox", 3)
    first = games[0]
    what = f"median (lowest) of {rounds} x {seconds} s"
    return [
        (f"Idle, {where}: wake-ups/s, {what} (voluntary + involuntary context switches, all threads)",
         *wakeups, floor_wakeups, "<= floor + 3 (median)",
         verdict(statistics.median(first["wakeups"]) <= statistics.median(floor["wakeups"]) + 3)),
        (f"Idle, {where}: CPU ms/s (schedstat), {what}", *cpu, floor_cpu, "<= floor + 0.5 (lowest)",
         verdict(min(first["cpu"]) <= min(floor["cpu"]) + 0.5)),
        (f"Idle, {where}: CPU ms/s from /proc/PID/stat utime+stime", *stat, floor_stat, "", ""),
        (f"Idle, {where}: meanwhile, CPU of the X server, ms/s", *xvfb, floor_xvfb, "", ""),
        (f"Idle, {where}: meanwhile, CPU of openbox, ms/s", *openbox, floor_openbox, "", ""),
    ]


def reference_rows(seconds, rounds, references, count):
    """Bare windows that turn the caption and also count the seconds in a
    label: what Qt itself spends on the board's caption and clock. One
    redraws the clock as it turns the caption; the other at the seconds of
    the time of day, as the board does, which fall between the caption's
    turns."""
    blank = [""] * count
    what = f"median (lowest) of {rounds} x {seconds} s"
    rows = []
    for label, clock in references:
        rows += [
            (f"Idle, board's reference: bare caption and {label}, wake-ups/s, {what}", *blank,
             median_lowest(clock["wakeups"], 1), "", ""),
            (f"Idle, board's reference: bare caption and {label}, CPU ms/s (schedstat), {what}", *blank,
             median_lowest(clock["cpu"], 3), "", ""),
            (f"Idle, board's reference: bare caption and {label}: meanwhile, CPU of the X server; of openbox, ms/s",
             *blank, f"{median_lowest(clock['xvfb'], 3)}; {median_lowest(clock['openbox'], 3)}", "", ""),
        ]
    return rows


def instruction_rows(instructions, floor, clock, count):
    return [("Idle instructions/s of the program itself (callgrind), board shown", f"{instructions:,.0f}",
             *[""] * (count - 1), f"{floor:,.0f} (caption floor); {clock:,.0f} (caption and clock)", "", "")]


def lag_rows(games, lags, names):
    """The lag of each game build beside the program's twin that runs every
    tick: a tick let pass must never delay what a player sees."""
    game_cells = [lag_cells(lags[name]) for name in names]
    twin = lag_cells(lags["every tick"])
    what = f"{games} fresh first games each, in turn"
    return [(f"Lag from the winning click to the winner window mapped, ms, {figure}, {what}",
             *[c[i] for c in game_cells], f"{twin[i]} (every tick run)", "as with every tick run", "")
            for i, figure in enumerate(LAG_FIGURES)]


def handler_rows(times, instructions):
    labels = {
        "BM_Timer1Tick/0": ("Timer1 tick (matrix mirror), empty board", True),
        "BM_Timer1Tick/35": ("Timer1 tick, 35 discs on the board", True),
        "BM_Timer2Tick/0": ("Timer2 tick (clock, draw and win judge), empty board", True),
        "BM_Timer2Tick/35": ("Timer2 tick, 35 discs on the board", True),
        "BM_Timer3Tick": ("Timer3 tick (title marquee)", True),
        "BM_SplashTimer1Tick": ("Splash window's Timer1 tick (title flash, also while hidden)", False),
        "BM_MoveHandler": ("One move by the column's handler (a reset every 42 moves)", False),
        "BM_MoveClick": ("One move by a click through the application", False),
    }
    rows = []
    for name, (label, targeted) in labels.items():
        if name in times:
            count = f"{instructions[name]:.0f}" if name in instructions else "?"
            rows.append((f"{label}: ns CPU (instructions)", f"{times[name]:.0f} ({count})", "",
                         "< 2000 ns" if targeted else "", verdict(times[name] < 2000) if targeted else ""))
    return rows


def repaint_rows(seconds, repaints):
    def label(what, kind, shown):
        if what == "timers":
            return f"Idle timer wake-ups/s over {seconds} virtual s, board shown: moments a tick ran"
        return f"Idle repaints/s over {seconds} virtual s: {what} ({kind}, window {shown})"
    return [(label(what, kind, shown), per_second, "", "", "") for what, kind, shown, _, per_second in repaints]


def widen(rows, count):
    """Rows of one game's figures, with empty cells for the other games."""
    return [(row[0], row[1], *[""] * (count - 1), *row[2:]) for row in rows]


def print_table(rows, names):
    rows = [("Measure", *names, "bare Qt 6 / floor", "Target", "Result")] + rows
    columns = len(rows[0])
    widths = [max(len(str(r[i])) for r in rows) for i in range(columns)]
    for i, row in enumerate(rows):
        print("| " + " | ".join(str(c).ljust(w) for c, w in zip(row, widths)) + " |")
        if i == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")


def find_tools(build):
    tools = {"quarvel": os.path.join(build, "quarvel")}
    for name in ("bare_qt", "mapwait", "lagclick", "quarvel_every_tick", "bench_handlers", "idle_repaints"):
        tools[name] = os.path.join(build, "bench", name)
    missing = [path for path in tools.values() if not os.access(path, os.X_OK)]
    if missing:
        sys.exit("measure.py: not built: " + ", ".join(missing))
    return tools


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", help="the build directory (Release)")
    parser.add_argument("--runs", type=int, default=11, help="start-up runs of each program (at least 9)")
    parser.add_argument("--idle", type=int, default=15, help="seconds of each idle measurement")
    parser.add_argument("--rounds", type=int, default=5,
                        help="idle measurements of each program, taken in turn; the table gives their median and lowest")
    parser.add_argument("--settle", type=float, default=1.0, help="seconds after the map before memory is read")
    parser.add_argument("--instr-seconds", type=int, default=10,
                        help="seconds of idle instruction count under callgrind")
    parser.add_argument("--repaint-seconds", type=int, default=60, help="virtual seconds of the repaint count")
    parser.add_argument("--games", type=int, default=24,
                        help="fresh first games of each build for the lag to the winner window (0: none)")
    parser.add_argument("--before", metavar="EXECUTABLE",
                        help="another build of the game, measured in the same run for comparison")
    args = parser.parse_args()
    tools = find_tools(args.build)
    games = [("quarvel", tools["quarvel"])]
    if args.before:
        games.append(("before", os.path.abspath(args.before)))
    names = [name for name, _ in games]
    load_before = os.getloadavg()

    rows = handler_rows(benchmark_times(tools["bench_handlers"]), handler_instructions(tools["bench_handlers"]))
    rows += repaint_rows(args.repaint_seconds, idle_repaints(tools["idle_repaints"], args.repaint_seconds))
    xserver = XSession()
    # Let openbox finish its own start before anything is timed.
    time.sleep(0.5)
    try:
        startup, ratios = start_up(tools, xserver, args.runs, args.settle, games)
        runs = ([(f"board {name}", [path], True) for name, path in games]
                + [("caption", [tools["bare_qt"], "--caption"], False), ("clock", [tools["bare_qt"], "--clock"], False),
                   ("clock apart", [tools["bare_qt"], "--clock-apart"], False)]
                + [(f"splash {name}", [path], False) for name, path in games]
                + [("label", [tools["bare_qt"], "--label"], False)])
        idled = idle_rounds(tools, xserver, args.idle, args.rounds, runs)
        board = [idled[f"board {name}"] for name in names]
        splash = [idled[f"splash {name}"] for name in names]
        players = [(name, [path]) for name, path in games] + [("every tick", [tools["quarvel_every_tick"]])]
        lags = play_games(tools, xserver, players, args.games) if args.games else None
        instructions = (idle_instructions(tools, [tools["quarvel"]], xserver, args.instr_seconds, True),
                        idle_instructions(tools, [tools["bare_qt"], "--caption"], xserver, args.instr_seconds,
                                          False),
                        idle_instructions(tools, [tools["bare_qt"], "--clock"], xserver, args.instr_seconds, False))
    finally:
        xserver.close()
    load_after = os.getloadavg()
    print_table(start_up_rows(args.runs, startup, ratios, names)
                + idle_rows(args.idle, args.rounds, "board shown", board, idled["caption"], "caption floor")
                + reference_rows(args.idle, args.rounds, [("clock label with it", idled["clock"]),
                                                          ("clock label apart", idled["clock apart"])], len(names))
                + idle_rows(args.idle, args.rounds, "splash shown", splash, idled["label"], "label floor")
                + (lag_rows(args.games, lags, names) if lags else [])
                + instruction_rows(*instructions, len(names))
                + widen(rows, len(names)), names)
    print(f"\nLoad average (1 min) before and after: {load_before[0]:.2f}, {load_after[0]:.2f}"
          f" on {os.cpu_count()} CPUs")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs the probe over the game, the reference window and any other sliding puzzle that
is installed, interleaved, and prints one table of figures. Called by bench/run with
DISPLAY set to an X server of its own."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

OTHERS = [
    # (column, command, extra environment)
    ("sgt fifteen", ["/usr/games/sgt-fifteen"], {}),
    # Without a session bus, gnome-taquin's settings backend retries its writes in a loop.
    ("gnome-taquin", ["/usr/games/gnome-taquin"], {"GSETTINGS_BACKEND": "memory"}),
]


class Program:
    def __init__(self, name, command, target=None, env=None):
        self.name = name
        self.command = command
        self.target = target  # where the probe clicks; None: no clicks
        self.env = env or {}
        self.samples = {}  # key -> list of figures, one per run (clicks: one per click)

    def add(self, key, value):
        self.samples.setdefault(key, []).append(value)


class ProbeError(Exception):
    pass


def probe(args, program, idle=0.0, clicks=0):
    command = [args.probe]
    if idle:
        command += ["--idle", str(idle)]
    if clicks and program.target:
        command += ["--clicks", str(clicks), "--target", program.target]
    command += ["--"] + program.command
    env = dict(os.environ, **program.env)
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise ProbeError(f"{program.name}: {result.stderr.strip()[-2000:]}")
    figures = {}
    for line in result.stdout.splitlines():
        key, _, value = line.partition("=")
        if key == "click_us":
            figures.setdefault(key, []).append(float(value))
        elif key != "window":
            figures[key] = float(value)
    return figures


def library_closure(binary):
    """Count and bytes of the shared libraries the dynamic linker loads for the binary."""
    out = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    files = set()
    for line in out.splitlines():
        parts = line.split("=>")
        path = (parts[1] if len(parts) > 1 else parts[0]).split("(")[0].strip()
        if path.startswith("/"):
            files.add(os.path.realpath(path))
    return len(files), sum(os.path.getsize(f) for f in files)


def stripped_size(binary):
    with tempfile.TemporaryDirectory() as tmp:
        copy = Path(tmp) / "stripped"
        subprocess.run(["strip", "-o", str(copy), binary], check=True)
        return copy.stat().st_size


def spread(values, unit_scale=1.0, digits=1):
    values = [v * unit_scale for v in values]
    med = statistics.median(values)
    return med, f"{med:.{digits}f} ({min(values):.{digits}f}–{max(values):.{digits}f})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--window", required=True, help="the game's window without the start-up")
    parser.add_argument("--runs", type=int, default=15, help="start-up runs of each program")
    parser.add_argument("--long-runs", type=int, default=3, help="idle and click runs of each program")
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--idle", type=float, default=5.0)
    parser.add_argument("--clicks", type=int, default=1000)
    args = parser.parse_args()

    game = Program("Quindle", [args.game], "tiles")
    reference = Program("bare Qt", [args.reference], "button")
    programs = [game, reference, Program("window alone", [args.window], "tiles")]
    for name, command, env in OTHERS:
        if shutil.which(command[0]):
            programs.append(Program(name, command, env=env))

    for _ in range(args.warmup):
        for program in programs:
            probe(args, program)
    for run in range(args.runs):
        for program in programs:
            for key, value in probe(args, program).items():
                program.add(key, value)
        print(f"start-up run {run + 1}/{args.runs}", file=sys.stderr)
    failures = []
    for run in range(args.long_runs):
        for program in programs:
            try:
                figures = probe(args, program, idle=args.idle, clicks=args.clicks)
            except ProbeError as error:
                failures.append(str(error))
                continue
            for key in ("idle_cpu_us", "idle_csw", "idle_damage"):
                program.add(key, figures[key])
            if "click_us" in figures:
                program.samples.setdefault("click_us", []).extend(figures["click_us"])
                program.add("click_cpu_us", figures["click_cpu_us"])
                ordered = sorted(figures["click_us"])
                program.add("click_p99_us", ordered[int(0.99 * (len(ordered) - 1))])
                program.add("growth_kib", figures["hwm_end_kib"] - figures["hwm100_kib"])
                program.add("rss_growth_kib", figures["rss_end_kib"] - figures["rss100_kib"])
        print(f"idle and click run {run + 1}/{args.long_runs}", file=sys.stderr)
    for program in programs:
        binary = program.command[0]
        program.add("stripped_kib", stripped_size(binary) / 1024)
        count, size = library_closure(binary)
        program.add("closure_libs", count)
        program.add("closure_kib", size / 1024)

    rows = [
        # (label, key, scale, digits, target)
        ("start-up to first complete frame, ms", "frame_ms", 1, 1, "≤ 1.15 × bare Qt"),
        ("CPU time to first complete frame, ms", "frame_cpu_ms", 1, 1, ""),
        ("peak RSS after start-up (VmHWM), MiB", "hwm_kib", 1 / 1024, 2, "≤ 1.10 × bare Qt"),
        ("VmHWM growth, clicks 100 → 1,000, KiB", "growth_kib", 1, 0, "≤ 256 KiB"),
        ("VmRSS growth, clicks 100 → 1,000, KiB", "rss_growth_kib", 1, 0, "≤ 256 KiB"),
        (f"idle CPU time over {args.idle:g} s, µs", "idle_cpu_us", 1, 0, "0"),
        (f"idle context switches over {args.idle:g} s", "idle_csw", 1, 0, "0"),
        (f"idle repaints over {args.idle:g} s", "idle_damage", 1, 0, "0"),
        ("click (release) to all changed pixels, ms", "click_us", 1 / 1000, 3, "median ≤ 2, max ≤ 10"),
        ("click to pixels, 99th percentile of a run, ms", "click_p99_us", 1 / 1000, 3, ""),
        ("CPU time per click (motion, press, release), µs", "click_cpu_us", 1, 0, ""),
        ("stripped binary with resources, KiB", "stripped_kib", 1, 0, ""),
        ("shared libraries linked (ldd closure)", "closure_libs", 1, 0, ""),
        ("ldd closure size, MiB", "closure_kib", 1 / 1024, 1, ""),
        ("shared objects mapped after start-up", "libs", 1, 0, ""),
        ("their size, MiB", "libs_kib", 1 / 1024, 1, ""),
    ]
    header = ["figure, median (min–max)"] + [p.name for p in programs[:2]] + ["ratio"]
    header += [p.name for p in programs[2:]] + ["target"]
    table = [header]
    for label, key, scale, digits, target in rows:
        cells = []
        medians = []
        for program in programs:
            values = program.samples.get(key)
            if values:
                med, text = spread(values, scale, digits)
                medians.append(med)
                cells.append(text)
            else:
                medians.append(None)
                cells.append("—")
        ratio = "—"
        if medians[0] is not None and medians[1]:
            ratio = f"{medians[0] / medians[1]:.2f}"
        elif medians[0] == 0 and medians[1] == 0:
            ratio = "="
        table.append([label] + cells[:2] + [ratio] + cells[2:] + [target])
    clicks = len(game.samples.get("click_us", []))
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for i, row in enumerate(table):
        print("| " + " | ".join(cell.ljust(widths[j]) for j, cell in enumerate(row)) + " |")
        if i == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    print()
    print(f"{args.runs} start-up runs and {args.long_runs} idle and click runs of each program, "
          f"interleaved after {args.warmup} warm-up rounds; click figures pool all {clicks} clicks "
          "(the game: tiles sliding; bare Qt: its Start button). Ratio: Quindle / bare Qt medians.")
    print(f"Load average at the end (other work on the machine inflates times): "
          f"{' '.join(f'{x:.1f}' for x in os.getloadavg())}; {os.cpu_count()} CPUs.")
    for failure in failures:
        print(f"failed run: {failure}")


if __name__ == "__main__":
    main()

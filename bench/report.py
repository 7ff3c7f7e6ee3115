#!/usr/bin/env python3
"""Runs the probe over the game, the plain window drawing what the game draws, the bare
reference window and any other sliding puzzle that is installed, interleaved, and prints the
figures: on X11 without a session bus, on X11 with a session bus, the accessibility registry
and accessibility on (as on a GNOME desktop), on a headless weston and a headless sway, and
the second start.
Called by bench/run with DISPLAY set to an X server of its own."""

import argparse
import contextlib
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import desktops

OTHERS = [
    # (column, command, extra environment)
    ("sgt fifteen", ["/usr/games/sgt-fifteen"], {}),
    # Without a session bus, gnome-taquin's settings backend retries its writes in a loop.
    ("gnome-taquin", ["/usr/games/gnome-taquin"], {"GSETTINGS_BACKEND": "memory"}),
]


# Variables of the desktop bench/run was started from that would reach the programs: each
# setting gives its own.
DESKTOP_VARIABLES = ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                     "WAYLAND_DISPLAY", "XDG_SESSION_TYPE")
BASE_ENV = {key: value for key, value in os.environ.items() if key not in DESKTOP_VARIABLES}


class Program:
    def __init__(self, name, command, target=None, env=None):
        self.name = name
        self.command = command
        self.target = target  # where the probe clicks; None: no clicks
        self.env = dict(BASE_ENV, **(env or {}))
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
    result = subprocess.run(command, env=program.env, capture_output=True, text=True, timeout=300)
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


def probe_exit(args, program):
    """exec to exit of a program that ends by itself."""
    result = subprocess.run([args.probe, "--exit", "--"] + program.command, env=program.env,
                            capture_output=True, text=True, timeout=60)
    figures = dict(line.split("=", 1) for line in result.stdout.split())
    if result.returncode != 0 or figures.get("exit_status") != "0":
        raise ProbeError(f"{program.name}: exit status {figures.get('exit_status')}; "
                         f"{result.stderr.strip()[-2000:]}")
    return {"exit_ms": float(figures["exit_ms"])}


def status_kib(pid, key):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(key + ":"):
            return float(line.split()[1])
    raise ProbeError(f"no {key} for {pid}")


@contextlib.contextmanager
def running(program, errors):
    """The program started, its output dropped and its errors written to errors; ended on
    leaving, killed if it will not end."""
    process = subprocess.Popen(program.command, env=program.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=errors)
    try:
        yield process
    finally:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def probe_wayland(weston, program):
    """exec to weston's taking the first commit with damage of the program's first top-level
    window, that is its first complete frame; VmHWM once the window had no commit for 300 ms."""
    weston.commits()
    with tempfile.TemporaryFile() as errors:
        start = time.monotonic()
        with running(program, errors) as process:
            surface = frame = last = None
            deadline = start + 20
            while time.monotonic() < deadline:
                for when, ws, desc in weston.commits():
                    if surface is None and when >= start and desc.startswith("top-level window"):
                        surface, frame = ws, when
                    if ws == surface:
                        last = when
                if process.poll() is not None:
                    break
                if last is not None and time.monotonic() - last >= 0.3:
                    return {"frame_ms": (frame - start) * 1000, "hwm_kib": status_kib(process.pid, "VmHWM")}
                time.sleep(0.005)
            errors.seek(0)
            raise ProbeError(f"{program.name}: no settled window on weston within 20 s; "
                             f"{errors.read().decode(errors='replace')[-2000:]}")


def probe_sway(sway, program):
    """exec to sway's mapping the program's first window, which it does as the window's
    first frame comes; VmHWM half a second later."""
    with sway.watch_windows() as connection, tempfile.TemporaryFile() as errors:
        start = time.monotonic()
        with running(program, errors) as process:
            try:
                mapped = sway.mapped(connection, process.pid, start + 20)
            except (OSError, desktops.DesktopError) as error:
                errors.seek(0)
                raise ProbeError(f"{program.name}: {error}; "
                                 f"{errors.read().decode(errors='replace')[-2000:]}") from error
            time.sleep(0.5)
            return {"frame_ms": (mapped - start) * 1000, "hwm_kib": status_kib(process.pid, "VmHWM")}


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


def print_table(table):
    widths = [max(len(row[i]) for row in table) for i in range(len(table[0]))]
    for i, row in enumerate(table):
        print("| " + " | ".join(cell.ljust(widths[j]) for j, cell in enumerate(row)) + " |")
        if i == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    print()


def ratio(program, yardstick, key):
    """The ratio of the medians, and the quartiles of the ratios round by round."""
    mine, theirs = program.samples.get(key), yardstick.samples.get(key)
    if not mine or not theirs or len(mine) != len(theirs):
        return "—"
    rounds = sorted(a / b for a, b in zip(mine, theirs))
    quartiles = statistics.quantiles(rounds, n=4) if len(rounds) > 1 else rounds * 3
    return (f"{statistics.median(mine) / statistics.median(theirs):.3f} "
            f"({quartiles[0]:.3f}–{quartiles[2]:.3f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--plain", required=True, help="the plain Qt window drawing what the game draws")
    parser.add_argument("--reference", required=True, help="the bare Qt window")
    parser.add_argument("--window", required=True, help="the game's window without the start-up")
    parser.add_argument("--runs", type=int, default=30, help="interleaved start-up rounds")
    parser.add_argument("--long-runs", type=int, default=3, help="idle and click runs of each program")
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--idle", type=float, default=5.0)
    parser.add_argument("--clicks", type=int, default=1000)
    parser.add_argument("--no-wayland", action="store_true", help="leave out the headless weston and sway")
    args = parser.parse_args()

    # Ended by bench/run or by hand, it still stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("report: ended"))
    with tempfile.TemporaryDirectory(prefix="quindle-desktops.") as tmp:
        daemons = desktops.Daemons(tmp)
        try:
            run(args, daemons)
        except (desktops.DesktopError, ProbeError) as error:
            sys.exit(f"report: {error}")
        finally:
            daemons.stop()


def run(args, daemons):
    game = Program("Quindle", [args.game], "tiles")
    plain = Program("plain window", [args.plain], "button")
    reference = Program("bare Qt", [args.reference], "button")
    programs = [game, plain, reference, Program("window alone", [args.window], "tiles")]
    for name, command, env in OTHERS:
        if shutil.which(command[0]):
            programs.append(Program(name, command, env=env))

    accessible = desktops.start_accessible_session(daemons, BASE_ENV)
    gnome = [Program(p.name, p.command, env=accessible) for p in (game, plain, reference)]

    wayland = []
    framed = []
    weston = None
    if not args.no_wayland:
        weston = desktops.Weston(daemons, BASE_ENV)
        on_weston = {"WAYLAND_DISPLAY": weston.socket, "QT_QPA_PLATFORM": "wayland",
                     "XDG_SESSION_TYPE": "wayland"}
        wayland = [Program(p.name, p.command, env=on_weston) for p in (game, plain)]
        sway = desktops.Sway(daemons, BASE_ENV)
        on_sway = {"WAYLAND_DISPLAY": sway.socket, "QT_QPA_PLATFORM": "wayland", "XDG_SESSION_TYPE": "wayland"}
        framed = [Program(p.name, p.command, env=on_sway) for p in (game, plain)]
        for program in wayland + framed:
            program.env.pop("DISPLAY", None)

    # The hand-over on an X server of its own, so the running copy is seen by no other run.
    handover = {"DISPLAY": desktops.start_x_server(daemons, "handover-x"),
                "XDG_RUNTIME_DIR": str(daemons.tmp / "handover-runtime")}
    os.mkdir(handover["XDG_RUNTIME_DIR"], 0o700)
    version = Program("quindle --version", [args.game, "--version"], env=handover)
    qt_only = Program("Qt's start alone", [args.reference, "--quit"], env=handover)
    second = Program("second start", [args.game], env=handover)
    running = daemons.start("running-copy", [args.game], second.env)
    desktops.wait_until(20, lambda: desktops.succeeds(
        ["xwininfo", "-display", handover["DISPLAY"], "-name", "Quindle"], second.env),
        "the running copy showed no window")

    def round_of_runs(keep):
        for program in programs + gnome:
            figures = probe(args, program)
            if keep:
                for key, value in figures.items():
                    program.add(key, value)
        for program in wayland:
            figures = probe_wayland(weston, program)
            if keep:
                for key, value in figures.items():
                    program.add(key, value)
        for program in framed:
            figures = probe_sway(sway, program)
            if keep:
                for key, value in figures.items():
                    program.add(key, value)
        for program in (version, qt_only, second):
            figures = probe_exit(args, program)
            if keep:
                program.add("exit_ms", figures["exit_ms"])

    for _ in range(args.warmup):
        round_of_runs(False)
    for number in range(args.runs):
        round_of_runs(True)
        print(f"start-up round {number + 1}/{args.runs}", file=sys.stderr)
    if running.poll() is not None:
        raise desktops.DesktopError("the running copy of the hand-over ended")

    failures = []
    for number in range(args.long_runs):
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
        print(f"idle and click run {number + 1}/{args.long_runs}", file=sys.stderr)
    for program in programs:
        binary = program.command[0]
        program.add("stripped_kib", stripped_size(binary) / 1024)
        count, size = library_closure(binary)
        program.add("closure_libs", count)
        program.add("closure_kib", size / 1024)

    print("On X11 (Xvfb, no window manager unless --openbox), no session bus:")
    print()
    rows = [
        # (label, key, scale, digits, target)
        ("start-up to first complete frame, ms", "frame_ms", 1, 1, "≤ 1.00 × plain window"),
        ("CPU time to first complete frame, ms", "frame_cpu_ms", 1, 1, ""),
        ("peak RSS after start-up (VmHWM), MiB", "hwm_kib", 1 / 1024, 2, "≤ 1.01 × plain window"),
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
    header = (["figure, median (min–max)", game.name, plain.name, "× plain", reference.name, "× bare Qt"]
              + [p.name for p in programs[3:]] + ["target"])
    table = [header]
    for label, key, scale, digits, target in rows:
        cells = {}
        medians = {}
        for program in programs:
            values = program.samples.get(key)
            if values:
                medians[program.name], cells[program.name] = spread(values, scale, digits)
            else:
                medians[program.name], cells[program.name] = None, "—"

        def over(name):
            if medians[game.name] is not None and medians[name]:
                return f"{medians[game.name] / medians[name]:.2f}"
            return "=" if medians[game.name] == 0 and medians[name] == 0 else "—"

        table.append([label, cells[game.name], cells[plain.name], over(plain.name), cells[reference.name],
                      over(reference.name)] + [cells[p.name] for p in programs[3:]] + [target])
    print_table(table)

    settings = [("X11, no bus", programs[:3], "≤ 1.00 × plain", "≤ 1.01 × plain"),
                ("X11, session bus, AT-SPI registry, accessibility on", gnome, "≤ 1.00 × plain",
                 "≤ 1.01 × plain")]
    if wayland:
        settings.append(("native Wayland, headless weston (frames left to Qt)", wayland, "≤ 0.6 × plain",
                         "≤ 35 MiB"))
        settings.append(("native Wayland, headless sway (it draws frames)", framed, "≤ 0.6 × plain",
                         "≤ 35 MiB"))
    table = [["setting", "program", "first frame, ms", "× plain (rounds' IQR)", "× bare Qt", "target",
              "CPU to first frame, ms", "× plain (rounds' IQR)", "× bare Qt",
              "VmHWM, MiB", "× plain (rounds' IQR)", "× bare Qt", "target"]]
    for setting, group, frame_target, memory_target in settings:
        yardsticks = {p.name: p for p in group}
        for program in group:
            mine = program is group[0]
            cells = [setting if mine else "", program.name]
            for key, scale, digits, target in (("frame_ms", 1, 1, frame_target),
                                               ("frame_cpu_ms", 1, 1, None),
                                               ("hwm_kib", 1 / 1024, 2, memory_target)):
                values = program.samples.get(key)
                cells.append(spread(values, scale, digits)[1] if values else "—")
                for other in (plain.name, reference.name):
                    cells.append(ratio(program, yardsticks[other], key)
                                 if mine and other in yardsticks else "")
                if target is not None:
                    cells.append(target if mine else "")
            table.append(cells)
    print("First frame, the CPU time it took (on Wayland not measured) and peak memory in each "
          "setting, medians (min–max):")
    print()
    print_table(table)

    print("Second start: exec to exit, on an X server of its own:")
    print()
    print_table([
        ["figure", "median (min–max)", "target"],
        ["`quindle --version` (the loading floor), ms", spread(version.samples["exit_ms"], 1, 2)[1], ""],
        ["second copy while one runs (the hand-over), ms", spread(second.samples["exit_ms"], 1, 2)[1],
         "≤ 20 ms"],
        ["hand-over / --version", ratio(second, version, "exit_ms"),
         "≤ 1.25"],
        ["a bare Qt program that starts Qt on the display and ends, ms",
         spread(qt_only.samples["exit_ms"], 1, 2)[1], ""],
        ["hand-over / that bare start", ratio(second, qt_only, "exit_ms"), ""],
    ])

    clicks = len(game.samples.get("click_us", []))
    print(f"{args.runs} start-up rounds, each running every program once in every setting, after "
          f"{args.warmup} warm-up rounds; {args.long_runs} idle and click runs of each program on X11; "
          f"click figures pool all {clicks} clicks (the game: tiles sliding; the plain and bare windows: "
          "their Start button). Ratios: medians over medians, in brackets the quartiles of the "
          "ratios of the same round. First frame on X11: exec to the moment every pixel of the "
          "window has been drawn (X Damage); on weston: exec to weston's taking the window's first "
          "commit with damage (its timeline); on sway: exec to sway's mapping the window (its IPC's "
          "window event). VmHWM once the window was still for 300 ms; on sway 0.5 s after the map.")
    print(f"Load average at the end (other work on the machine inflates times): "
          f"{' '.join(f'{x:.1f}' for x in os.getloadavg())}; {os.cpu_count()} CPUs.")
    for failure in failures:
        print(f"failed run: {failure}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The sprite scene in the engine and in LÖVE, measured from outside under Xvfb, side by side.

    tools/bunnymark.py [-n RUNS] [-b BUILD_DIR] [--sprites N] [--frames F] [--no-search] [--no-cpu]

Both programs draw the same scene (bench/bunnymark.cpp through `engine_bench --bunnymark=N`, and
tools/bunnymark/main.lua through /usr/bin/love): N sprites of one 32 x 32 disc moving at up to 240 px/s
each way and bouncing off the edges of a 1280 x 720 window, vsync off, frames back to back. Each prints a
line every few frames with its frame count; this script reads those lines and, at each, the clock of the
program's main thread (the one that issues the GL calls) from /proc/PID/task/TID/schedstat, and the whole
process's CPU from /proc/PID/stat. The same outside measure for both programs.

(a) CPU per frame for N sprites (10,000 by default): the issuing thread's CPU over F frames (after a few
    frames of settling), per frame and per sprite; beside it the whole process's. Programs: the engine
    (with Mesa's GL thread, as the desktop program runs), the engine without it, LÖVE as it runs by
    default, and LÖVE with Mesa's GL thread turned on from the environment.
(b) Sprites held at 60 fps: for each program N is raised and lowered (bisection) until the frame rate over
    about two seconds is just at or above 60.

The programs take turns within each run, so load from other work on the machine falls on them alike;
the figures are medians over the runs (5 by default). The machine's load average is printed beside them.
Needs Xvfb (package xvfb) and love (package love); the engine's Release build in build-rel by default.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LINE = re.compile(r"^bunnymark sprites=(\d+) frames=(\d+)")
TICK = os.sysconf("SC_CLK_TCK")


class Xvfb:
    def __init__(self, width=1280, height=720):
        for n in range(420, 700):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.display = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", f"{width + 64}x{height + 64}x24",
                                      "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                time.sleep(0.2)
                return
            time.sleep(0.05)
        raise RuntimeError("Xvfb did not start")

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def thread_ns(pid, tid):
    """CPU time the thread has run, in nanoseconds (the scheduler's own count)."""
    try:
        with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return None


def process_ns(pid):
    """User + system time of all the process's threads, in nanoseconds (clock-tick resolution)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            rest = f.read().rsplit(")", 1)[1].split()
        return (int(rest[11]) + int(rest[12])) * 1_000_000_000 // TICK
    except (OSError, ValueError, IndexError):
        return None


class Program:
    def __init__(self, name, argv, env):
        self.name, self.argv, self.env = name, argv, env

    def command(self, sprites, frames, report):
        return [a.format(n=sprites, frames=frames, report=report) for a in self.argv]


def run(prog, display, sprites, frames, report, skip):
    """Runs `prog` for `skip` + `frames` frames; returns (thread ns, process ns, wall s) over the last
    `frames`, or None when it failed."""
    env = {k: v for k, v in os.environ.items() if k != "mesa_glthread"}
    env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="8", **prog.env)
    total = skip + frames
    p = subprocess.Popen(prog.command(sprites, total + report, report), env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, bufsize=1)
    marks = {}
    try:
        deadline = time.monotonic() + 120
        for line in p.stdout:
            m = LINE.match(line)
            if not m:
                continue
            f = int(m.group(2))
            if f in (skip, total):
                marks[f] = (thread_ns(p.pid, p.pid), process_ns(p.pid), time.monotonic())
            if f >= total or time.monotonic() > deadline:
                break
    finally:
        p.terminate()
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    if skip not in marks or total not in marks or None in marks[skip] or None in marks[total]:
        return None
    (t0, c0, w0), (t1, c1, w1) = marks[skip], marks[total]
    return t1 - t0, c1 - c0, w1 - w0


def fps(prog, display, sprites):
    r = run(prog, display, sprites, frames=120, report=30, skip=30)
    return None if r is None else 120 / r[2]


def median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def load():
    return os.getloadavg()[0]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("-n", "--runs", type=int, default=5)
    ap.add_argument("-b", "--build", default=os.path.join(ROOT, "build-rel"))
    ap.add_argument("--sprites", type=int, default=10000)
    ap.add_argument("--frames", type=int, default=200, help="frames measured for (a)")
    ap.add_argument("--no-search", action="store_true", help="skip (b)")
    ap.add_argument("--no-cpu", action="store_true", help="skip (a)")
    args = ap.parse_args()
    bench = os.path.join(args.build, "bench", "engine_bench")
    if not os.access(bench, os.X_OK):
        sys.exit(f"no {bench}: build the engine's Release benchmarks first")
    love = shutil.which("love") or "/usr/bin/love"
    if not os.access(love, os.X_OK):
        sys.exit("needs love (package love)")
    if not shutil.which("Xvfb"):
        sys.exit("needs Xvfb (package xvfb)")
    game_dir = os.path.join(HERE, "bunnymark")
    ours = Program("engine", [bench, "--bunnymark={n}", "--frames={frames}", "--report={report}"], {})
    ours_plain = Program("engine, no GL thread",
                         [bench, "--bunnymark={n}", "--frames={frames}", "--report={report}", "--no-glthread"], {})
    peer = Program("LÖVE", [love, game_dir, "{n}", "{frames}", "{report}"], {})
    peer_thread = Program("LÖVE + GL thread", [love, game_dir, "{n}", "{frames}", "{report}"],
                          {"mesa_glthread": "true"})
    cpu_progs = [ours, ours_plain, peer, peer_thread]
    search_progs = [ours, peer]

    xvfb = Xvfb()
    cpu = {p.name: [] for p in cpu_progs}
    held = {p.name: [] for p in search_progs}
    loads = []
    try:
        for r in range(args.runs):
            loads.append(load())
            if not args.no_cpu:
                for p in cpu_progs:
                    res = run(p, xvfb.display, args.sprites, args.frames, 20, 20)
                    cpu[p.name].append(res)
                    if res:
                        print(f"run {r + 1} {p.name}: thread {res[0] / args.frames / 1e6:.3f} ms/frame, "
                              f"process {res[1] / args.frames / 1e6:.2f} ms/frame, "
                              f"{args.frames / res[2]:.1f} fps (load {load():.1f})", flush=True)
                    else:
                        print(f"run {r + 1} {p.name}: failed", flush=True)
            if not args.no_search:
                # Both bisections step together, so each step's load falls on both.
                bounds = {p.name: [1000, 16000] for p in search_progs}
                while any(hi - lo > max(50, lo // 50) for lo, hi in bounds.values()):
                    for p in search_progs:
                        lo, hi = bounds[p.name]
                        if hi - lo <= max(50, lo // 50):
                            continue
                        mid = (lo + hi) // 2
                        f = fps(p, xvfb.display, mid)
                        if f is not None and f >= 60:
                            bounds[p.name][0] = mid
                        else:
                            bounds[p.name][1] = mid
                for p in search_progs:
                    held[p.name].append(bounds[p.name][0])
                    print(f"run {r + 1} {p.name}: {bounds[p.name][0]} sprites at 60 fps (load {load():.1f})",
                          flush=True)
            loads.append(load())
    finally:
        xvfb.stop()

    print()
    print(f"{args.runs} runs, interleaved; load average {min(loads):.1f}-{max(loads):.1f} on "
          f"{os.cpu_count()} cores; LP_NUM_THREADS=8; 1280 x 720 under Xvfb")
    if not args.no_cpu:
        print(f"(a) CPU per frame, {args.sprites} sprites, over {args.frames} frames (median of runs):")
        print(f"    {'program':24} {'issuing thread':>16} {'per sprite':>12} {'whole process':>15} {'fps':>7}")
        base = None
        for p in cpu_progs:
            rs = [x for x in cpu[p.name] if x]
            if not rs:
                print(f"    {p.name:24} failed")
                continue
            t = median([x[0] / args.frames / 1e6 for x in rs])
            c = median([x[1] / args.frames / 1e6 for x in rs])
            f = median([args.frames / x[2] for x in rs])
            print(f"    {p.name:24} {t:13.3f} ms {t * 1000 / args.sprites:9.4f} µs {c:12.2f} ms {f:7.1f}")
            if p is ours:
                base = t
            elif base and p in (peer, peer_thread):
                print(f"    {'':24} engine / {p.name}: {base / t:.2f}")
    if not args.no_search:
        print("(b) sprites at 60 fps (median of runs):")
        for p in search_progs:
            print(f"    {p.name:24} {median(held[p.name]):>8}   runs: {held[p.name]}")
        # Each run's two searches shared its load: their ratio is steadier than either count.
        ratios = [a / b for a, b in zip(held[ours.name], held[peer.name]) if b]
        if ratios:
            print(f"    engine / LÖVE, per run: {', '.join(f'{x:.2f}' for x in ratios)}; "
                  f"median {median(ratios):.2f}")


if __name__ == "__main__":
    main()

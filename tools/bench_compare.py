#!/usr/bin/env python3
"""The benchmarks of two builds side by side: each family run in turn in both, medians and new/old ratios.

    tools/bench_compare.py --old OLD_BUILD [--new NEW_BUILD] [-n ROUNDS] [--first-round K]
                           [--filter REGEX] [--min-time SECONDS] [--out DIR]
    tools/bench_compare.py --from DIR

Both builds are Release build folders with bench/engine_bench (and their own res/). --filter chooses
benchmarks by their full names as the new build lists them. Every benchmark family (the name before its
first '/') runs in a process of its own, so no family inherits another's heap, threads or peak memory. In
each round the families run one after another, each in both builds back to back, the build that goes
first alternating from round to round: load from other work on the machine falls on both alike. The
machine's load (1-minute average) is noted at every run (and kept in --out, in loads.txt).

Printed: per benchmark, the median over the rounds of the wall and CPU time and of every counter it
reports, for the old and the new build, new/old, both builds' ranges and in how many rounds new read
higher than old (the two runs of a round are back to back, so one load falls on both). The raw JSON of every run goes to --out; --from
prints the table again from such a folder.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import time

# Benchmarks that reported an error, with the messages; and the labels runs gave (a broken bound is said
# there, the run's figures kept).
errors = {}
labels = {}

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def binary(build):
    path = os.path.join(build, "bench", "engine_bench")
    if not os.access(path, os.X_OK):
        sys.exit(f"bench_compare: no benchmark binary at {path}")
    return path


def families(exe, pattern):
    """The families of the benchmarks whose full names match `pattern`, each with the names it runs."""
    out = subprocess.run([exe, "--benchmark_list_tests"], capture_output=True, text=True, check=True,
                         env=environment()).stdout
    chosen = {}
    for line in out.split():
        if re.search(pattern, line):
            chosen.setdefault(line.split("/")[0], []).append(line)
    return chosen


def environment():
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.setdefault("LP_NUM_THREADS", "8")
    return env


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def run(exe, family, members, min_time, out_file):
    chosen = "|".join(re.escape(m) for m in members)
    cmd = [exe, f"--benchmark_filter=^({chosen})$", "--benchmark_format=json"]
    if min_time:
        cmd.append(f"--benchmark_min_time={min_time}")
    started = time.monotonic()
    proc = subprocess.run(cmd, capture_output=True, text=True, env=environment())
    seconds = time.monotonic() - started
    if out_file:
        with open(out_file, "w") as f:
            f.write(proc.stdout)
    if proc.returncode != 0:
        print(f"  {family}: exit status {proc.returncode}: {proc.stderr.strip()[-300:]}", file=sys.stderr)
    return figures_of(proc.stdout, family), seconds


def figures_of(text, family):
    """Each benchmark's figures in a JSON report: its wall and CPU time in its unit and every counter."""
    try:
        report = json.loads(text)
    except json.JSONDecodeError:
        print(f"  {family}: no JSON report", file=sys.stderr)
        return {}
    figures = {}
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
            "time_unit", "family_index", "per_family_instance_index", "aggregate_name", "aggregate_unit",
            "error_occurred", "error_message", "label"}
    for b in report.get("benchmarks", []):
        if b.get("label"):
            labels.setdefault(b["name"], set()).add(b["label"])
        if b.get("error_occurred"):
            # Such a run reports no counters and its times as 0: nothing of it is a figure.
            print(f"  {b['name']}: {b.get('error_message')}", file=sys.stderr)
            errors.setdefault(b["name"], set()).add(b.get("error_message", ""))
            continue
        unit = b.get("time_unit", "ns")
        # Named apart from counters, which may be called "cpu_us" themselves.
        row = {f"time (wall, {unit})": b["real_time"], f"time (cpu, {unit})": b["cpu_time"]}
        for key, value in b.items():
            if key in skip or key in ("real_time", "cpu_time") or not isinstance(value, (int, float)):
                continue
            row[key] = float(value)
        figures[b["name"]] = row
    return figures


def fmt(v):
    if v is None:
        return "—"
    a = abs(v)
    if a == 0:
        return "0"
    if a >= 1000:
        return f"{v:,.0f}"
    if a >= 10:
        return f"{v:.1f}"
    if a >= 0.1:
        return f"{v:.3f}"
    return f"{v:.3g}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--old", default="", help="the build folder compared against")
    ap.add_argument("--new", default=os.path.join(ROOT, "build-rel"))
    ap.add_argument("-n", "--rounds", type=int, default=5)
    ap.add_argument("--filter", default=".",
                    help="regular expression on the benchmarks' full names (BM_SpritesCpu/10000 runs that one)")
    ap.add_argument("--first-round", type=int, default=1,
                    help="the number of the first round: a long comparison run a few rounds at a time into one "
                         "--out folder, each call taking its turn on the machine, goes on where the last stopped")
    ap.add_argument("--min-time", default="", help="--benchmark_min_time for every run")
    ap.add_argument("--out", default="", help="folder for the raw JSON of every run")
    ap.add_argument("--from", dest="saved", default="", help="report on the JSON an earlier --out saved, running nothing")
    args = ap.parse_args()
    if args.saved:
        report_saved(args.saved)
        return

    if not args.old:
        sys.exit("bench_compare: --old BUILD_DIR is needed")
    builds = {"old": binary(args.old), "new": binary(args.new)}
    names = families(builds["new"], args.filter)
    if args.out:
        os.makedirs(args.out, exist_ok=True)
    # results[build][benchmark][figure] -> {round: value}; loads[build] -> load at each run
    results = {"old": {}, "new": {}}
    loads = {"old": [], "new": []}
    last = args.first_round + args.rounds - 1
    for r in range(args.first_round - 1, last):
        order = ["old", "new"] if r % 2 == 0 else ["new", "old"]
        print(f"round {r + 1}/{last} (load {load():.1f}, {time.strftime('%H:%M:%S', time.gmtime())} UTC)",
              file=sys.stderr, flush=True)
        for family in names:
            for build in order:
                out_file = os.path.join(args.out, f"{build}-{family}-{r + 1}.json") if args.out else ""
                loads[build].append(load())
                if args.out:
                    with open(os.path.join(args.out, "loads.txt"), "a") as f:
                        f.write(f"{build} {family} {r + 1} {loads[build][-1]}\n")
                figures, seconds = run(builds[build], family, names[family], args.min_time, out_file)
                for name, row in figures.items():
                    for key, value in row.items():
                        results[build].setdefault(name, {}).setdefault(key, {})[r + 1] = value
                print(f"  {build} {family}: {seconds:.1f} s", file=sys.stderr, flush=True)

    table(results, loads, args.rounds)


def report_saved(folder):
    results = {"old": {}, "new": {}}
    rounds = set()
    for name in sorted(os.listdir(folder)):
        m = re.fullmatch(r"(old|new)-(.+)-(\d+)\.json", name)
        if not m:
            continue
        build, family, r = m.groups()
        rounds.add(r)
        with open(os.path.join(folder, name)) as f:
            for bench, row in figures_of(f.read(), family).items():
                for key, value in row.items():
                    results[build].setdefault(bench, {}).setdefault(key, {})[int(r)] = value
    loads = {"old": [], "new": []}
    try:
        with open(os.path.join(folder, "loads.txt")) as f:
            for line in f:
                build, _, _, value = line.split()
                loads[build].append(float(value))
    except (OSError, ValueError):
        pass
    table(results, loads if loads["old"] and loads["new"] else None, len(rounds))


def table(results, loads, rounds):
    if loads:
        print(f"Rounds: {rounds}; load at the runs: old {min(loads['old']):.1f}–{max(loads['old']):.1f} "
          f"(median {statistics.median(loads['old']):.1f}), new {min(loads['new']):.1f}–{max(loads['new']):.1f} "
          f"(median {statistics.median(loads['new']):.1f})")
    else:
        print(f"Rounds: {rounds}")
    for name, messages in sorted(errors.items()):
        print(f"{name}: reported an error (no figures from those runs): {'; '.join(sorted(messages))}")
    for name, texts in sorted(labels.items()):
        print(f"{name}: labelled {'; '.join(sorted(texts))}")
    print()
    print("| benchmark | figure | old (median) | new (median) | new/old | old range | new range | new higher | runs old/new |")
    print("|---|---|---|---|---|---|---|---|---|")
    for name in sorted(set(results["new"]) | set(results["old"])):
        new, old = results["new"].get(name, {}), results["old"].get(name, {})
        for key in list(new) + [k for k in old if k not in new]:
            o = statistics.median(old[key].values()) if key in old else None
            n = statistics.median(new[key].values()) if key in new else None
            ratio = f"{n / o:.2f}" if o and n is not None else "—"
            # Rounds in which both builds gave the figure, back to back: in how many new read higher.
            paired = sorted(set(old.get(key, {})) & set(new.get(key, {})))
            higher = sum(new[key][r] > old[key][r] for r in paired)
            print(f"| {name} | {key} | {fmt(o)} | {fmt(n)} | {ratio} | {span(old.get(key))} | {span(new.get(key))} | "
                  f"{f'{higher}/{len(paired)}' if paired else '—'} | {len(old.get(key, {}))}/{len(new.get(key, {}))} |")


def span(values):
    return f"{fmt(min(values.values()))}–{fmt(max(values.values()))}" if values else "—"

if __name__ == "__main__":
    main()

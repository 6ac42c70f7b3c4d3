#!/usr/bin/env python3
"""Runs quillmere_bench (or reads its JSON) and prints the medians against their goals as markdown."""
import argparse
import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BENCH = os.path.join(HERE, os.pardir, "build", "bench", "bench", "quillmere_bench")
RUN_ARGS = ["--benchmark_format=json", "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"]
LOAD_SIZES = [1000, 100000, 1000000]
MARKER_SIZES = [1000, 10000, 40000, 100000]
NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load_results(args):
    if args.json:
        with open(args.json, encoding="utf-8") as f:
            return json.load(f)
    bench = os.path.normpath(args.bench)
    if not os.access(bench, os.X_OK):
        sys.exit(f"report: no benchmark program at {bench}; build it (see bench/README.md) or pass --bench")
    out = subprocess.run([bench, *RUN_ARGS, *args.extra], check=True, stdout=subprocess.PIPE, text=True).stdout
    if args.save:
        with open(args.save, "w", encoding="utf-8") as f:
            f.write(out)
    return json.loads(out)


def medians(results):
    """Per benchmark: the median aggregate where there is one, else the median of the plain runs."""
    aggregated, plain = {}, {}
    for b in results["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit(f"report: {b['name']} failed: {b.get('error_message', '')}")
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                aggregated[name] = b
        else:
            plain.setdefault(name, []).append(b)
    out = {}
    for name, runs in plain.items():
        out[name] = {
            "cpu_time": statistics.median(r["cpu_time"] for r in runs),
            "time_unit": runs[0]["time_unit"],
            **{k: statistics.median(r[k] for r in runs) for k in ("bytes_per_second", "bytes_per_marker") if k in runs[0]},
        }
    out.update(aggregated)
    return out


def ns(m, name):
    if name not in m:
        sys.exit(f"report: no result for {name}")
    return m[name]["cpu_time"] * NS_PER_UNIT[m[name]["time_unit"]]


def mbps(m, name):
    ns(m, name)
    return m[name]["bytes_per_second"] / 1e6


def verdict(ok):
    return "met" if ok else "**not met**"


def report(m):
    lines = ["### Loading (MB/s = 10^6 bytes per CPU second)", "",
             "| rows | ours MB/s | libcsv MB/s | memchr MB/s | ours/libcsv (goal >= 2) | memchr/ours | ours ns/row |",
             "|---:|---:|---:|---:|---:|---:|---:|"]
    per_row = {}
    for rows in LOAD_SIZES:
        ours, lib, floor = (mbps(m, f"{k}/{rows}") for k in ("LoadOurs", "LoadLibcsv", "LoadMemchr"))
        per_row[rows] = ns(m, f"LoadOurs/{rows}") / rows
        ratio = ours / lib
        lines.append(f"| {rows:,} | {ours:.1f} | {lib:.1f} | {floor:.0f} | {ratio:.2f} {verdict(ratio >= 2)} "
                     f"| {floor / ours:.1f} | {per_row[rows]:.0f} |")
    growth = per_row[1000000] / per_row[100000]
    lines += ["", f"Ours, ns per row at 1,000,000 / at 100,000: **{growth:.2f}** (goal <= 1.3): {verdict(growth <= 1.3)}",
              "", "### Building markers (setCity + setStartupCity)", "",
              "| rows | ns per marker, old set freed too | ns per marker, building alone | bytes per marker |",
              "|---:|---:|---:|---:|"]
    for rows in MARKER_SIZES:
        b = m.get(f"BuildMarkers/{rows}/0", {})
        lines.append(f"| {rows:,} | {ns(m, f'BuildMarkers/{rows}/0') / rows:.0f} "
                     f"| {ns(m, f'BuildMarkers/{rows}/1') / rows:.0f} | {b.get('bytes_per_marker', float('nan')):.0f} |")
    scale = ns(m, "BuildMarkers/100000/0") / ns(m, "BuildMarkers/10000/0")
    alone = ns(m, "BuildMarkers/100000/1") / ns(m, "BuildMarkers/10000/1")
    above = ns(m, "BuildMarkers/100000/0") / ns(m, "BuildMarkers/40000/0") * 40000 / 100000
    clock, base = ns(m, "ClockRefresh"), ns(m, "ClockBaseline")
    lines += ["", f"Time at 100,000 / at 10,000: **{scale:.1f}** (goal <= 11): {verdict(scale <= 11)}; "
              f"building alone {alone:.1f}; per marker at 100,000 / at 40,000: {above:.2f}",
              "", "### Clock refresh (three time texts)", "",
              "| ours ns | gmtime_r + strftime ns | ours/baseline (goal <= 0.5) |", "|---:|---:|---:|",
              f"| {clock:.0f} | {base:.0f} | {clock / base:.2f} {verdict(clock / base <= 0.5)} |"]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bench", default=DEFAULT_BENCH, help="the quillmere_bench program (default: %(default)s)")
    parser.add_argument("--json", help="read this JSON output instead of running the program")
    parser.add_argument("--save", help="also write the program's JSON output here")
    parser.add_argument("extra", nargs="*", help="more arguments for the program, after --")
    args = parser.parse_args()
    results = load_results(args)
    ctx = results.get("context", {})
    source = f" read from {args.json}" if args.json else ""
    print(f"Medians of 5 repetitions (CPU time){source}; {ctx.get('num_cpus', '?')} CPUs, {ctx.get('date', '?')}.\n")
    print(report(medians(results)))


if __name__ == "__main__":
    main()

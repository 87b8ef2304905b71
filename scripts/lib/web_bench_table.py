"""The page's tick against the native tick, solid by solid: the native median from
Google Benchmark's JSON, the page's median (and its fastest and slowest round) from
web/test/bench.js. Exits 1 when a solid's page tick takes more than twice the native one."""
import json
import sys

Limit = 2.0

native = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") == "median" and run["run_name"].startswith("Tick/"):
        assert run["time_unit"] == "us"
        native[run["run_name"][len("Tick/"):]] = run["real_time"]
page = json.load(open(sys.argv[2]))

print(f"{'solid':32} {'native µs':>10} {'page µs':>10} {'rounds µs':>15} {'page/native':>12}")
worst = 0.0
for name, times in page.items():
    page_us = times["median"] * 1000
    spread = f"{times['low'] * 1000:.1f}–{times['high'] * 1000:.1f}"
    ratio = page_us / native[name]
    worst = max(worst, ratio)
    print(f"{name:32} {native[name]:10.1f} {page_us:10.1f} {spread:>15} {ratio:12.2f}")
print(f"worst page/native: {worst:.2f} (limit {Limit:.0f})")
sys.exit(0 if worst <= Limit else 1)

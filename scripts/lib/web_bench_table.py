"""The page's tick against the native tick, solid by solid, from web/test/bench.js's JSON:
the median of each side's rounds, each side's fastest and slowest round, their ratio, and the
median of each round's own ratio beside it. Exits 1 when that median of a solid's round
ratios is over 2: each round times both sides of a solid within seconds of each other, so its
ratio is the paired one, while the two sides' medians can each come from rounds a slow spell
of the machine took on one side only."""
import json
import sys

Limit = 2.0

ticks = json.load(open(sys.argv[1]))

print(f"{'solid':32} {'native µs':>10} {'rounds µs':>15} {'page µs':>10} {'rounds µs':>15} "
      f"{'page/native':>12} {'of rounds':>10}")
worst = 0.0
for name, sides in ticks.items():
    page, native = sides["page"], sides["native"]
    spread = {side: f"{sides[side]['low']:.1f}–{sides[side]['high']:.1f}" for side in ("page", "native")}
    ratio = page["median"] / native["median"]
    worst = max(worst, sides["roundRatio"]["median"])
    print(f"{name:32} {native['median']:10.1f} {spread['native']:>15} {page['median']:10.1f} "
          f"{spread['page']:>15} {ratio:12.2f} {sides['roundRatio']['median']:10.2f}")
print(f"worst median of round ratios: {worst:.2f} (limit {Limit:.0f})")
sys.exit(0 if worst <= Limit else 1)

// The page's tick in headless Chromium: frame painted, turned into the canvas's bytes and
// put on the canvas, for every solid of the list in the native benchmark's spin (Up and
// Right three times each). Prints JSON: { solid: { median, low, high } }, milliseconds a
// tick: the median over the rounds and the fastest and slowest round.
//
// Measured as Google Benchmark measures the native tick, in steady state:
// - Warm-up first, on every solid: V8 runs a module's functions on its baseline compiler
//   first and moves each hot one to its optimising tier in the background, a function at
//   a time. Passes over all the solids go on until one pass takes within 2 % of the one
//   before (at least three, at most twelve), so that no solid is timed on code that a
//   later solid's functions are still waiting to have compiled.
// - Then rounds: each round times every solid once, in an order turned by one solid a
//   round, so that a slow spell of the machine falls on all the solids alike rather than
//   on a block of them. A solid is started afresh for each sample, so every round times
//   the same poses: TicksPerSample ticks, about four whole turns of the spin.
// - The page's clock is coarse (0.1 ms where the page is not cross-origin isolated): a
//   sample of hundreds of ticks keeps that under 1 % of it.
'use strict';

const { OpenPage, Close } = require('./harness');

const Rounds = 9;
const TicksPerSample = 400;
const WarmUpTicks = 300;
const WarmUpPasses = { least: 3, most: 12, settled: 0.02 };

(async () => {
    const opened = await OpenPage();
    const { page } = opened;
    const names = await page.$$eval('#solidList option', (options) => options.map((o) => o.text));
    // One pass over the given solids in the page: each started afresh and spun, its time a
    // tick in milliseconds.
    const pass = (solids, ticks) => page.evaluate((solids, ticks) => {
        const k = window.kyrolane;
        const list = document.getElementById('solidList');
        const times = [];
        for (const solid of solids) {
            list.value = solid;
            k.OnChoose();
            k.OnStart();
            k.OnFinish();
            for (let i = 0; i < 3; ++i) {
                k.api.key(k.viewer, 38);
                k.api.key(k.viewer, 39);
            }
            times.push(k.MeasureTicks(ticks));
        }
        return times;
    }, solids, ticks);
    const sum = (values) => values.reduce((a, b) => a + b, 0);

    let before = Infinity;
    const passes = [];
    for (let p = 0; p < WarmUpPasses.most; ++p) {
        const took = sum(await pass(names, WarmUpTicks));
        passes.push(took.toFixed(1));
        if (p + 1 >= WarmUpPasses.least && Math.abs(took - before) <= WarmUpPasses.settled * before) break;
        before = took;
    }
    // What the warm-up took, pass by pass (ms a tick summed over the solids): on stderr, to
    // show where the optimising tier took over.
    console.error(`warm-up passes: ${passes.join(' ')}`);

    const samples = Object.fromEntries(names.map((name) => [name, []]));
    for (let r = 0; r < Rounds; ++r) {
        const order = names.map((_, i) => names[(i + r) % names.length]);
        const times = await pass(order, TicksPerSample);
        order.forEach((name, i) => samples[name].push(times[i]));
    }
    const results = {};
    for (const name of names) {
        const times = samples[name].sort((a, b) => a - b);
        results[name] = { median: times[Math.floor(times.length / 2)], low: times[0], high: times[times.length - 1] };
    }
    console.log(JSON.stringify(results));
    await Close(opened);
})().catch((e) => { console.error(e); process.exit(1); });

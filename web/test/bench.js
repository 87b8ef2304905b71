// The page's tick in headless Chromium (frame painted, turned into the canvas's bytes and
// put on the canvas) against the native tick, for every solid of the list in the native
// benchmark's spin (Up and Right three times each). Prints JSON:
// { solid: { page: { median, low, high }, native: { median, low, high }, roundRatio } },
// microseconds a tick: the median over the rounds and the fastest and slowest round; and
// the same of each round's page tick over its native tick.
//   KYROLANE_NATIVE_TICKS=build-bench/bench/tick_bench node web/test/bench.js
//
// Both sides are measured alike, in steady state, on the same core at the same time:
// - Warm-up first, on every solid: V8 runs a module's functions on its baseline compiler
//   first and moves each hot one to its optimising tier in the background, a function at
//   a time. Passes over all the solids go on until one pass takes within 2 % of the one
//   before (at least three, at most twelve), so that no solid is timed on code that a
//   later solid's functions are still waiting to have compiled.
// - Then rounds: each round times every solid once in the page, in an order turned by one
//   solid a round, and once natively (Google Benchmark's Tick/ benchmarks, one repetition
//   in a random order, in one run of the benchmark), the two halves of a round first in
//   turns. The machine's slow spells (a core running a tick up to 1.7 times as long for
//   seconds on end while the other cores build, the thread never waiting to run) so fall
//   on both sides alike: timed one after the other, all the native ticks and then all the
//   page's met different spells, and the native median of a solid moved by up to 1.45
//   times between two runs. A solid is started afresh for each page sample, so every
//   round times the same poses: TicksPerSample ticks, about four whole turns of the spin.
// - The thread that runs the ticks, the renderer's main thread, runs alone on one core,
//   $KYROLANE_BENCH_CORE (the last one unless set), as the native ticks do, and every other
//   thread of the browser (its compositor, the GPU process's display compositor, the
//   browser's own, which wake whenever the canvas changes) on the other cores. With the
//   whole browser on that one core, those threads took a fifth as much time as the ticks.
// - The page's clock is coarse (0.1 ms where the page is not cross-origin isolated): a
//   sample of hundreds of ticks keeps that under 1 % of it.
'use strict';

const os = require('node:os');
const { execFileSync } = require('node:child_process');
const { OpenPage, Close } = require('./harness');
const { BusiestRenderer, PinTree, PinThread, LastCore } = require('./cores');

const Rounds = 15;
// Seconds a native round runs each solid's benchmark: a native round takes about as long
// as a page round.
const NativeSeconds = 0.05;
const TicksPerSample = 400;
const WarmUpTicks = 300;
const WarmUpPasses = { least: 3, most: 12, settled: 0.02 };

const Core = Number(process.env.KYROLANE_BENCH_CORE ?? os.cpus().length - 1);
const OtherCores = os.cpus().map((_, i) => i).filter((i) => i !== Core).join(',');
const NativeTicks = process.env.KYROLANE_NATIVE_TICKS;

// One native round: every solid's Tick/ benchmark once, in a random order, on the core,
// in microseconds a tick.
function NativeRound() {
    const json = execFileSync('taskset', ['-c', String(Core), NativeTicks, '--benchmark_filter=^Tick/',
        `--benchmark_min_time=${NativeSeconds}`, '--benchmark_enable_random_interleaving=true',
        '--benchmark_format=json'], { stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 24 });
    const perMicrosecond = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 };
    const times = {};
    for (const run of JSON.parse(json).benchmarks) {
        times[run.run_name.slice('Tick/'.length)] = run.real_time * perMicrosecond[run.time_unit];
    }
    return times;
}

// The median and the extremes of a list of samples.
function Spread(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return { median: sorted[Math.floor(sorted.length / 2)], low: sorted[0], high: sorted[sorted.length - 1] };
}

(async () => {
    if (!NativeTicks) throw new Error('KYROLANE_NATIVE_TICKS names no native tick benchmark');
    // A tab that is not in front is not made to wait: the benchmark's is never hidden, but
    // none of Chromium's ways of slowing a background page is left to chance.
    const opened = await OpenPage(['--disable-background-timer-throttling',
                                   '--disable-renderer-backgrounding',
                                   '--disable-backgrounding-occluded-windows']);
    const { page, browser } = opened;
    const browserPid = browser.process().pid;
    PinTree(browserPid, OtherCores);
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

    // The page's renderer is the one that ran the first pass; from then on its main thread
    // runs alone on its core, the warm-up's later passes too, so that they settle where
    // the rounds are timed. Each pass pins again the threads started meanwhile.
    let renderer = null;
    const pinned = () => {
        PinTree(browserPid, OtherCores);
        if (renderer !== null) PinThread(renderer, Core);
    };
    let before = Infinity;
    const passes = [];
    for (let p = 0; p < WarmUpPasses.most; ++p) {
        pinned();
        const took = sum(await pass(names, WarmUpTicks));
        renderer ??= BusiestRenderer(browserPid);
        passes.push(took.toFixed(1));
        if (p + 1 >= WarmUpPasses.least && Math.abs(took - before) <= WarmUpPasses.settled * before) break;
        before = took;
    }
    console.error(`ticks on core ${Core} (renderer ${renderer}), the browser's other threads on ${OtherCores}`);
    // What the warm-up took, pass by pass (ms a tick summed over the solids): on stderr, to
    // show where the optimising tier took over.
    console.error(`warm-up passes: ${passes.join(' ')}`);

    const samples = Object.fromEntries(names.map((name) => [name, { page: [], native: [] }]));
    const pageRound = async (r) => {
        pinned();
        const order = names.map((_, i) => names[(i + r) % names.length]);
        const times = await pass(order, TicksPerSample);
        if (LastCore(renderer) !== Core) throw new Error(`the page's ticks ran on core ${LastCore(renderer)}`);
        order.forEach((name, i) => samples[name].page.push(times[i] * 1000));
    };
    const nativeRound = () => {
        const times = NativeRound();
        for (const name of names) {
            if (times[name] === undefined) throw new Error(`no native tick for ${name}`);
            samples[name].native.push(times[name]);
        }
    };
    for (let r = 0; r < Rounds; ++r) {
        if (r % 2 === 0) {
            await pageRound(r);
            nativeRound();
        } else {
            nativeRound();
            await pageRound(r);
        }
    }
    // Each round's page and native sums side by side (µs a tick over all the solids), on
    // stderr, to show the spells and that they fell on both sides.
    const pairs = [];
    for (let r = 0; r < Rounds; ++r) {
        const [page, native] = ['page', 'native'].map((side) => sum(names.map((name) => samples[name][side][r])));
        pairs.push(`${page.toFixed(0)}/${native.toFixed(0)}`);
    }
    console.error(`rounds, page/native µs: ${pairs.join(' ')}`);
    const results = {};
    for (const name of names) {
        const { page, native } = samples[name];
        results[name] = {
            page: Spread(page),
            native: Spread(native),
            // Each round's page tick over its native tick: the two were timed close together.
            roundRatio: Spread(page.map((time, r) => time / native[r])),
        };
    }
    console.log(JSON.stringify(results));
    await Close(opened);
})().catch((e) => { console.error(e); process.exit(1); });

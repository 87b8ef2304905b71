// The page in headless Chromium against the command-line tool: the canvas's pixels after
// «Старт», key presses or a drag and a number of ticks are byte for byte the frame that
// `kyrolane-cli render` writes for the same keys and ticks; a bad file's error shows on the
// page in the window's words; the saved spin is the bytes of `kyrolane-cli animate`.
// Needs KYROLANE_CLI (the tool) and the built page (scripts/web --build); on a failed
// picture it writes actual.png and diff.png into KYROLANE_TEST_OUT (or the working folder).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { root, OpenPage, Close } = require('./harness');

const cli = process.env.KYROLANE_CLI;
const outFolder = process.env.KYROLANE_TEST_OUT || process.cwd();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'kyrolane-web-'));
let opened = {};
let page;

before(async () => {
    assert.ok(cli, 'KYROLANE_CLI names the command-line tool');
    opened = await OpenPage();
    page = opened.page;
    page.on('pageerror', (e) => { throw e; });
});

after(async () => {
    await Close(opened);
    fs.rmSync(scratch, { recursive: true, force: true });
});

// «Старт» with the page's clock stopped again at once, so that the test gives the ticks:
// each one is the clock's own handler.
async function StartStill() {
    await page.click('#startButton');
    await page.evaluate(() => window.kyrolane.OnFinish());
}

async function Choose(solid) {
    await page.select('#solidList', solid);
}

async function Ticks(count) {
    await page.evaluate((n) => { for (let i = 0; i < n; ++i) window.kyrolane.OnTick(); }, count);
}

const KeyOfLetter = { U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight' };

async function Press(keys) {
    await page.focus('#picture');
    for (const letter of keys) await page.keyboard.press(KeyOfLetter[letter]);
}

// The RGBA bytes of the canvas, and of the CLI's PNG decoded by the same browser.
async function CanvasBytes() {
    return Buffer.from(await page.evaluate(() =>
        Array.from(document.getElementById('picture').getContext('2d').getImageData(0, 0, 600, 400).data)));
}

async function PngBytes(file) {
    const data = fs.readFileSync(file).toString('base64');
    return Buffer.from(await page.evaluate(async (b64) => {
        const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
        const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return Array.from(context.getImageData(0, 0, bitmap.width, bitmap.height).data);
    }, data));
}

// Whole pictures compared; on a difference the page's picture and a diff (red where the
// pixels differ) are written, and the count of differing pixels given.
async function ExpectSamePicture(actual, expected, name) {
    assert.equal(actual.length, expected.length, `${name}: picture sizes`);
    let differ = 0;
    const diff = Buffer.alloc(actual.length);
    for (let i = 0; i < actual.length; i += 4) {
        const same = actual.compare(expected, i, i + 4, i, i + 4) === 0;
        if (!same) ++differ;
        diff.set(same ? [expected[i] >> 2, expected[i + 1] >> 2, expected[i + 2] >> 2, 255] : [255, 0, 0, 255], i);
    }
    if (differ === 0) return;
    const write = async (bytes, file) => {
        const url = await page.evaluate((raw) => {
            const canvas = document.createElement('canvas');
            canvas.width = 600; canvas.height = 400;
            canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(raw), 600, 400), 0, 0);
            return canvas.toDataURL('image/png');
        }, Array.from(bytes));
        fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
    };
    await write(actual, path.join(outFolder, `${name}-actual.png`));
    await write(diff, path.join(outFolder, `${name}-diff.png`));
    assert.fail(`${name}: ${differ} pixels differ (written ${name}-actual.png and ${name}-diff.png)`);
}

function CliRender(file, keys, ticks) {
    const out = path.join(scratch, 'frame.png');
    const keyArgs = keys ? ['--keys', keys] : [];
    execFileSync(cli, ['render', file, '-o', out, ...keyArgs, '--ticks', String(ticks)]);
    return out;
}

// Solids and poses: the first tick, a few presses, presses past the point where two C
// libraries' sines part (29 of one arrow), a star whose faces cross, and a long spin.
const Poses = [
    { name: 'cube-first-tick', solid: 'куб', keys: '', ticks: 1 },
    { name: 'dodecahedron-steered', solid: 'додекаэдр', keys: 'UUURRL', ticks: 7 },
    { name: 'fullerene-many-presses', solid: 'усеченный фуллерен', keys: 'R'.repeat(35) + 'DD', ticks: 60 },
    { name: 'star-long-spin', solid: 'неправильная звезда', keys: 'LLLLUUUUUUUUU', ticks: 400 },
];

test('the canvas is the CLI frame, pixel for pixel', async (t) => {
    for (const pose of Poses) {
        await t.test(pose.name, async () => {
            await Choose(pose.solid);
            await StartStill();
            await Press(pose.keys);
            await Ticks(pose.ticks);
            const expected = await PngBytes(CliRender(path.join(root, 'solids', pose.solid + '.txt'), pose.keys, pose.ticks));
            await ExpectSamePicture(await CanvasBytes(), expected, pose.name);
        });
    }
});

test('a drag of 45 pixels right and 25 up steers as R, R, U', async () => {
    await Choose('икосаэдр');
    await StartStill();
    const box = await (await page.$('#picture')).boundingBox();
    await page.mouse.move(box.x + 100, box.y + 200);
    await page.mouse.down();
    await page.mouse.move(box.x + 145, box.y + 175);
    await page.mouse.up();
    await Ticks(5);
    const expected = await PngBytes(CliRender(path.join(root, 'solids', 'икосаэдр.txt'), 'RRU', 5));
    await ExpectSamePicture(await CanvasBytes(), expected, 'drag');
});

test('the picture is still the frame once the module\'s memory has grown', async () => {
    await Choose('кубооктаэдр');
    await StartStill();
    await Press('UR');
    await Ticks(2);
    // A grown heap is a new buffer: the page's view of the old one no longer holds the frame.
    const grown = await page.evaluate(() => {
        const m = window.kyrolane.module;
        const before = m.HEAPU8.length;
        m._free(m._malloc(64 << 20));
        return m.HEAPU8.length > before;
    });
    assert.ok(grown, 'the heap grew');
    await Ticks(3);
    const expected = await PngBytes(CliRender(path.join(root, 'solids', 'кубооктаэдр.txt'), 'UR', 5));
    await ExpectSamePicture(await CanvasBytes(), expected, 'grown-heap');
});

// The library, fetched an entry at a time: a Johnson solid and a uniform star whose faces
// cross, picked by their Russian names, spin as `kyrolane-cli render library:NAME` spins
// them; the page loads no entry's file before it is picked.
const LibraryPoses = [
    { name: 'library-johnson', entry: 'удлинённая пятиугольная ротонда', keys: 'UUR', ticks: 9 },
    { name: 'library-star', entry: 'малый кубокубооктаэдр', keys: 'L'.repeat(31) + 'D', ticks: 45 },
];

async function LibraryFetches() {
    return page.evaluate(() => performance.getEntriesByType('resource')
        .map((e) => new URL(e.name).pathname).filter((p) => p.startsWith('/library/')));
}

// «Финиш» first: an entry can be picked only while the list can be chosen from.
async function PickFromLibrary(entry) {
    await page.click('#finishButton');
    const value = await page.$$eval('#libraryList option', (options, text) =>
        options.find((o) => o.text === text).value, entry);
    await page.select('#libraryList', value);
    await page.evaluate(() => window.kyrolane.loading);
}

test('a library entry spins as the CLI spins library:NAME', async (t) => {
    assert.deepEqual(await LibraryFetches(), [], 'library files fetched before any was picked');
    for (const pose of LibraryPoses) {
        await t.test(pose.name, async () => {
            await PickFromLibrary(pose.entry);
            // Shown at once, as the window shows it; the list names the entry.
            assert.notEqual(await page.evaluate(() => window.kyrolane.timer), null);
            assert.equal(await page.$eval('#solidList', (list) => list.value), pose.entry);
            await StartStill();
            await Press(pose.keys);
            await Ticks(pose.ticks);
            const expected = await PngBytes(CliRender('library:' + pose.entry, pose.keys, pose.ticks));
            await ExpectSamePicture(await CanvasBytes(), expected, pose.name);
        });
    }
    assert.equal((await LibraryFetches()).length, LibraryPoses.length);
});

test('the library lists the tool\'s entries, grouped by family', async () => {
    const groups = await page.$$eval('#libraryList optgroup', (all) =>
        all.map((g) => ({ label: g.label, names: [...g.children].map((o) => o.text) })));
    const rows = execFileSync(cli, ['library'], { encoding: 'utf8' }).trim().split('\n')
        .map((line) => line.split('\t'));
    assert.deepEqual(groups.flatMap((g) => g.names), rows.map((row) => row[2]));
    const families = [...new Set(rows.map((row) => row[0]))];
    assert.deepEqual(groups.map((g) => Number(/\((\d+)\)$/.exec(g.label)[1])),
                     families.map((f) => rows.filter((row) => row[0] === f).length));
    assert.equal(groups[0].label, 'Платоновы тела (5)');
});

test('a library file the host does not have is reported in the window\'s words', async () => {
    const refuse = (request) => (request.url().endsWith('/library/tetrahedron.off')
        ? request.respond({ status: 404, body: '' }) : request.continue());
    await page.setRequestInterception(true);
    page.on('request', refuse);
    try {
        await PickFromLibrary('тетраэдр');
    } finally {
        page.off('request', refuse);
        await page.setRequestInterception(false);
    }
    assert.equal(await page.$eval('#message', (m) => m.textContent),
                 'Не удаётся открыть файл «/library/tetrahedron.off»: нет такого файла');
});

async function Open(name, bytes) {
    await page.evaluate((n, raw) => window.kyrolane.OpenFile(n, new Uint8Array(raw)), name, Array.from(bytes));
}

test('an OFF file of one\'s own spins as the CLI spins it', async () => {
    const file = path.join(root, 'tests/data/square-antiprism.off');
    await Open('square-antiprism.off', fs.readFileSync(file));
    assert.equal(await page.$eval('#solidList', (list) => list.value), 'square-antiprism.off');
    await StartStill();
    await Press('UL');
    await Ticks(12);
    await ExpectSamePicture(await CanvasBytes(), await PngBytes(CliRender(file, 'UL', 12)), 'own-off');
});

test('a bad file shows its error on the page, in the window\'s words', async () => {
    await Open('плохой.txt', Buffer.from('3\n0\n1x\n'));
    await page.click('#startButton');
    const message = await page.$eval('#message', (m) => m.textContent);
    assert.equal(message, 'Файл «/open/плохой.txt», строка 3, столбец 1 (число граней): неверное число «1x»');
    // Nothing started: the clock stays off.
    assert.equal(await page.evaluate(() => window.kyrolane.timer), null);
    await Choose('куб'); // the list's entry again: the file's own entry goes
    assert.equal(await page.$$eval('#solidList option', (o) => o.length), 25);
});

test('the saved spin is the bytes of kyrolane-cli animate', async () => {
    const keys = 'R'.repeat(40) + 'U';
    await Choose('октаэдр');
    await StartStill();
    await Press(keys);
    await page.click('#saveAnimationButton');
    const saved = await page.evaluate(() => ({ name: window.kyrolane.lastSaved.name,
                                              bytes: Array.from(window.kyrolane.lastSaved.bytes) }));
    const out = path.join(scratch, 'spin.gif');
    execFileSync(cli, ['animate', path.join(root, 'solids/октаэдр.txt'), '-o', out, '--keys', keys]);
    assert.equal(saved.name, 'октаэдр.gif');
    assert.ok(Buffer.from(saved.bytes).equals(fs.readFileSync(out)), 'GIF bytes differ');
});

test('a library entry\'s saved spin is the bytes of kyrolane-cli animate library:NAME', async () => {
    const entry = 'большой додекаэдр';
    const keys = 'L'.repeat(40) + 'DD';
    await PickFromLibrary(entry);
    await StartStill();
    await Press(keys);
    await page.click('#saveAnimationButton');
    const saved = await page.evaluate(() => ({ name: window.kyrolane.lastSaved.name,
                                              bytes: Array.from(window.kyrolane.lastSaved.bytes) }));
    const out = path.join(scratch, 'library-spin.gif');
    execFileSync(cli, ['animate', 'library:' + entry, '-o', out, '--keys', keys]);
    assert.equal(saved.name, 'great-dodecahedron.gif');
    assert.ok(Buffer.from(saved.bytes).equals(fs.readFileSync(out)), 'GIF bytes differ');
});

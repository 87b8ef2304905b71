// The page's controls around the viewer compiled to WebAssembly (kyrolane_web.cpp): the
// window's handlers, its 50 ms clock, its keys and drag steering. The picture is the
// frame's own pixels, put on the canvas as they are.
'use strict';

const TickMilliseconds = 50;
const DragPixelsPerStep = 20;
const ArrowCodes = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40 };
// The library's files beside the page, one OFF file an entry, fetched when picked; the
// page's own folder for them.
const LibraryAddress = 'library/';
const LibraryFolder = '/library';

class KyrolanePage {
    constructor(module) {
        this.module = module;
        const call = (name, result, args) => module.cwrap(name, result, args);
        this.api = {
            create: call('kl_create', 'number', []),
            solidCount: call('kl_solid_count', 'number', []),
            solidName: call('kl_solid_name', 'string', ['number']),
            choose: call('kl_choose', null, ['number', 'string']),
            setModelPath: call('kl_set_model_path', null, ['number', 'string']),
            start: call('kl_start', 'number', ['number']),
            tick: call('kl_tick', 'number', ['number']),
            key: call('kl_key', null, ['number', 'number']),
            pixels: call('kl_pixels', 'number', ['number']),
            changed: call('kl_changed', 'number', ['number']),
            started: call('kl_started', 'number', ['number']),
            shownPath: call('kl_shown_path', 'string', ['number']),
            recordGif: call('kl_record_gif', 'number', ['number']),
            gif: call('kl_gif', 'number', ['number']),
            gifSize: call('kl_gif_size', 'number', ['number']),
            error: call('kl_error', 'string', ['number']),
            libraryListing: call('kl_library_listing', 'string', ['number']),
        };
        this.viewer = this.api.create();
        this.timer = null;
        this.lastSaved = null; // { name, bytes } of the last file saved, for the tests
        this.loading = Promise.resolve(); // the library entry being opened, for the tests
        this.libraryPicks = 0; // the last entry picked is the one opened
        this.element = (id) => document.getElementById(id);
        this.canvas = this.element('picture');
        // An opaque canvas takes a put as it is, with no alpha to premultiply by (a third
        // of the time); every frame's pixel is opaque anyway. Until the first frame it shows
        // the picture box's own background, as the window's does.
        this.context = this.canvas.getContext('2d', { alpha: false });
        this.context.fillStyle = getComputedStyle(this.element('pictureBox')).backgroundColor;
        this.context.fillRect(0, 0, this.canvas.width, this.canvas.height);
        this.image = null; // the frame's bytes where they lie in the module's memory
        this.changedAt = this.api.changed(this.viewer) >> 2;
        this.FillList();
        this.FillLibrary();
        this.ConnectHandlers();
        this.OnChoose();
    }

    FillList() {
        const list = this.element('solidList');
        for (let i = 0; i < this.api.solidCount(); ++i) {
            list.add(new Option(this.api.solidName(i)));
        }
        list.selectedIndex = 0;
    }

    // The library's entries by their Russian names, grouped by family as the window's
    // library groups them, each family's title with its count; the first line only names
    // the list, and the list goes back to it once an entry is picked.
    FillLibrary() {
        const list = this.element('libraryList');
        const title = new Option('Библиотека…', '');
        title.disabled = true;
        list.add(title);
        this.library = [];
        let group = null;
        for (const line of this.api.libraryListing(this.viewer).split('\n')) {
            if (!line) continue;
            const [family, russian, english, numbers, file] = line.split('\t');
            if (!group || group.dataset.family !== family) {
                group = document.createElement('optgroup');
                group.dataset.family = family;
                list.append(group);
            }
            const option = new Option(russian, String(this.library.length));
            option.title = numbers ? `${english} (${numbers})` : english;
            group.append(option);
            this.library.push({ russian, file });
        }
        for (const family of list.querySelectorAll('optgroup')) {
            family.label = `${family.dataset.family} (${family.children.length})`;
        }
        list.selectedIndex = 0;
    }

    ConnectHandlers() {
        this.element('solidList').addEventListener('change', () => this.OnChoose());
        this.element('startButton').addEventListener('click', () => this.OnStart());
        this.element('finishButton').addEventListener('click', () => this.OnFinish());
        this.element('openButton').addEventListener('click', () => this.OnOpen());
        this.element('libraryList').addEventListener('change', () => this.OnLibrary());
        this.element('fileInput').addEventListener('change', (e) => this.OnFileChosen(e));
        this.element('savePictureButton').addEventListener('click', () => this.OnSavePicture());
        this.element('saveAnimationButton').addEventListener('click', () => this.OnSaveAnimation());
        // Every press of the page, each auto-repeat too, is one key press of the viewer,
        // whichever control has the focus; Shift, Ctrl and Alt are not looked at.
        document.addEventListener('keydown', (e) => this.OnKeyDown(e));
        this.ConnectDragSteering();
    }

    OnChoose() {
        const list = this.element('solidList');
        const chosen = list.options[list.selectedIndex];
        // The entry that named a file of one's own goes once a list entry is chosen.
        for (const option of [...list.options]) {
            if (option.dataset.file && option !== chosen) option.remove();
        }
        if (!chosen.dataset.file) this.api.choose(this.viewer, chosen.text);
    }

    OnStart() {
        if (!this.api.start(this.viewer)) {
            this.Report(this.api.error(this.viewer));
            return;
        }
        this.Report('');
        // A running clock is left as it is, as the window's timer is.
        if (this.timer === null) {
            this.timer = setInterval(() => this.OnTick(), TickMilliseconds);
        }
        this.element('savePictureButton').disabled = false;
        this.element('saveAnimationButton').disabled = false;
    }

    OnFinish() {
        if (this.timer !== null) {
            clearInterval(this.timer);
            this.timer = null;
        }
        this.element('solidList').disabled = false;
        this.element('openButton').disabled = false;
        this.element('libraryList').disabled = false;
    }

    OnTick() {
        this.element('solidList').disabled = true;
        this.element('openButton').disabled = true;
        this.element('libraryList').disabled = true;
        const painted = this.api.tick(this.viewer);
        if (painted < 0) {
            // The animation stops as «Финиш» stops it; the last good frame stays on show.
            this.OnFinish();
            this.Report(this.api.error(this.viewer));
        } else if (painted > 0) {
            this.ShowFrame();
        }
    }

    // Only the box that the tick changed is put: the rest of the canvas holds it already.
    // The ImageData is a view of the module's memory, taken afresh when the heap has
    // grown (the old buffer is then gone), so no frame is copied on the way.
    ShowFrame() {
        const heap = this.module.HEAPU8.buffer;
        if (this.image === null || this.image.data.buffer !== heap) {
            const bytes = new Uint8ClampedArray(heap, this.api.pixels(this.viewer), 600 * 400 * 4);
            this.image = new ImageData(bytes, 600, 400);
        }
        const words = this.module.HEAP32;
        const left = words[this.changedAt];
        const top = words[this.changedAt + 1];
        const right = words[this.changedAt + 2];
        const bottom = words[this.changedAt + 3];
        if (left < right && top < bottom) {
            this.context.putImageData(this.image, 0, 0, left, top, right - left, bottom - top);
        }
    }

    OnKeyDown(event) {
        const code = ArrowCodes[event.key];
        if (code === undefined) return;
        this.api.key(this.viewer, code);
        // The list still moves to its next entry, as in the window; the page does not scroll.
        if (event.target !== this.element('solidList')) event.preventDefault();
    }

    // A left-button drag on the picture: one arrow press for every 20 pixels of travel
    // from the press point, counted towards it, so that dragging back takes presses back.
    ConnectDragSteering() {
        let drag = null;
        const follow = (e) => {
            const right = Math.trunc((e.offsetX - drag.x) / DragPixelsPerStep);
            const up = Math.trunc((drag.y - e.offsetY) / DragPixelsPerStep);
            for (; drag.right < right; ++drag.right) this.api.key(this.viewer, 39);
            for (; drag.right > right; --drag.right) this.api.key(this.viewer, 37);
            for (; drag.up < up; ++drag.up) this.api.key(this.viewer, 38);
            for (; drag.up > up; --drag.up) this.api.key(this.viewer, 40);
        };
        this.canvas.addEventListener('pointerdown', (e) => {
            if (e.button !== 0) return;
            drag = { x: e.offsetX, y: e.offsetY, right: 0, up: 0 };
            this.canvas.setPointerCapture(e.pointerId);
        });
        this.canvas.addEventListener('pointermove', (e) => { if (drag) follow(e); });
        this.canvas.addEventListener('pointerup', (e) => {
            if (e.button !== 0 || !drag) return;
            follow(e);
            drag = null;
        });
    }

    // A file of one's own stands in for a list entry, so only while one can be chosen.
    OnOpen() {
        if (this.element('solidList').disabled) return;
        this.element('fileInput').click();
    }

    async OnFileChosen(event) {
        const file = event.target.files[0];
        event.target.value = '';
        if (!file) return;
        this.OpenFile(file.name, new Uint8Array(await file.arrayBuffer()));
    }

    // The file goes into the page's own folder and is read at the next «Старт»; the list
    // shows its name until an entry is chosen again.
    OpenFile(name, bytes) {
        const FS = this.module.FS;
        if (!FS.analyzePath('/open').exists) FS.mkdir('/open');
        const path = '/open/' + name;
        FS.writeFile(path, bytes);
        this.NameFile(name, path);
    }

    // The file at `path` stands in for the list's entries; the list shows `text` in their
    // place until an entry is chosen again.
    NameFile(text, path) {
        this.api.setModelPath(this.viewer, path);
        const list = this.element('solidList');
        for (const option of [...list.options]) {
            if (option.dataset.file) option.remove();
        }
        const option = new Option(text);
        option.dataset.file = path;
        list.add(option, 0);
        list.selectedIndex = 0;
    }

    // A library entry stands in for a list entry as a file of one's own does, so only
    // while one can be chosen, and is shown at once, as the window shows it: «Старт» runs
    // on its file, fetched the first time it is picked.
    OnLibrary() {
        const list = this.element('libraryList');
        const entry = this.library[Number(list.value)];
        list.selectedIndex = 0;
        if (entry && !this.element('solidList').disabled) this.loading = this.OpenLibraryEntry(entry);
    }

    // A file that cannot be fetched is not written, so that «Старт» says in the window's
    // words that it cannot be opened.
    async OpenLibraryEntry(entry) {
        const FS = this.module.FS;
        const path = LibraryFolder + '/' + entry.file;
        const pick = ++this.libraryPicks;
        if (!FS.analyzePath(path).exists) {
            try {
                const response = await fetch(LibraryAddress + entry.file);
                if (response.ok) {
                    const bytes = new Uint8Array(await response.arrayBuffer());
                    if (!FS.analyzePath(LibraryFolder).exists) FS.mkdir(LibraryFolder);
                    FS.writeFile(path, bytes);
                }
            } catch (e) {
                // Offline or refused: left to «Старт» to report.
            }
            // Meanwhile another entry may have been picked, or the clock started.
            if (pick !== this.libraryPicks || this.element('solidList').disabled) return;
        }
        this.NameFile(entry.russian, path);
        this.OnStart();
    }

    SuggestedName(suffix) {
        const base = this.api.shownPath(this.viewer).split('/').pop();
        const dot = base.lastIndexOf('.');
        return (dot > 0 ? base.slice(0, dot) : base) + suffix;
    }

    OnSavePicture() {
        if (!this.api.started(this.viewer)) return;
        const name = this.SuggestedName('.png');
        this.canvas.toBlob(async (blob) => this.Save(name, new Uint8Array(await blob.arrayBuffer())),
                           'image/png');
    }

    // The spin of the scene on show, one full turn, recorded from a copy of the viewer:
    // the page's own spin goes on from where it is.
    OnSaveAnimation() {
        if (!this.api.started(this.viewer)) return;
        if (!this.api.recordGif(this.viewer)) {
            this.Report(this.api.error(this.viewer));
            return;
        }
        const at = this.api.gif(this.viewer);
        const bytes = this.module.HEAPU8.slice(at, at + this.api.gifSize(this.viewer));
        this.Save(this.SuggestedName('.gif'), bytes);
    }

    Save(name, bytes) {
        this.lastSaved = { name, bytes };
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes]));
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 0);
    }

    Report(text) {
        this.element('message').textContent = text;
    }

    // Milliseconds a tick takes in the page, painted and put on the canvas, over `ticks`
    // ticks of the scene on show (the benchmark; the clock is stopped meanwhile).
    MeasureTicks(ticks) {
        const start = performance.now();
        for (let i = 0; i < ticks; ++i) {
            if (this.api.tick(this.viewer) > 0) this.ShowFrame();
        }
        this.context.getImageData(0, 0, 1, 1); // the canvas's work done, not queued
        return (performance.now() - start) / ticks;
    }
}

var Module = {
    onRuntimeInitialized() {
        window.kyrolane = new KyrolanePage(Module);
    },
};

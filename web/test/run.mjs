// Smoke test of the browser build: serves the built page on 127.0.0.1, plays the first steps in
// headless Chromium by touch (privacy notice, menus, mission 1, riding) and checks that the game
// draws, starts the level and keeps its settings over a reload.
//
// Usage: node web/test/run.mjs BUILD_WEB_DIR OUT_DIR
// puppeteer-core is installed on first use into BUILD_WEB_DIR/node (from this folder's package.json).
// CHROMIUM=/path overrides /usr/bin/chromium.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const [buildArg, outArg] = process.argv.slice(2);
if (!buildArg || !outArg) {
    console.error('usage: node web/test/run.mjs BUILD_WEB_DIR OUT_DIR');
    process.exit(2);
}
const buildDir = path.resolve(buildArg);
const outDir = path.resolve(outArg);
const pageFiles = ['index.html', 'index.js', 'index.wasm', 'index.data', 'nav.js', 'recast-navigation.wasm.js',
    'recast-navigation.wasm.wasm'];
for (const f of pageFiles) {
    if (!fs.existsSync(path.join(buildDir, f))) {
        console.error(`${path.join(buildDir, f)} is missing: build the page first (make web)`);
        process.exit(2);
    }
}
fs.mkdirSync(outDir, { recursive: true });

// Where the buttons are on a 1280x720 canvas; taps scale them to the canvas on the page.
const kLayout = { width: 1280, height: 720 };
const kButtons = {
    accept: [860, 530],
    play: [214, 230],
    mission1: [200, 178],
    garageNext: [1096, 640],
    shopNext: [1096, 640],
    objectiveOk: [640, 555],
    pedal: [1170, 590],
    adClose: [1186, 51],
};
const kPedalSeconds = 4;

// ---- results -------------------------------------------------------------------------------

const results = [];
function check(name, ok, detail = '') {
    results.push({ name, ok });
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
    return ok;
}
const figures = [];
function figure(name, value) {
    figures.push([name, value]);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- puppeteer-core, installed beside the build --------------------------------------------

function loadPuppeteer() {
    const nodeDir = path.join(buildDir, 'node');
    const req = createRequire(path.join(nodeDir, 'package.json'));
    try {
        return req('puppeteer-core');
    } catch {
        fs.mkdirSync(nodeDir, { recursive: true });
        fs.copyFileSync(path.join(here, 'package.json'), path.join(nodeDir, 'package.json'));
        console.log(`installing puppeteer-core into ${nodeDir}`);
        execFileSync('npm', ['install', '--prefix', nodeDir, '--no-audit', '--no-fund', '--loglevel=error'], {
            stdio: 'inherit',
        });
        return req('puppeteer-core');
    }
}

// ---- a static server for the build folder ---------------------------------------------------

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.png': 'image/png',
};

function serve(root) {
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://localhost');
        const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            res.writeHead(404).end();
            return;
        }
        res.writeHead(200, {
            'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
            'Cache-Control': 'no-store',
        });
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- pictures: PNG decoding (8-bit, not interlaced, as Chromium writes them) ----------------

function decodePng(buf) {
    let pos = 8;
    let width = 0, height = 0, depth = 0, colorType = 0, interlace = 0;
    const idat = [];
    while (pos + 8 <= buf.length) {
        const len = buf.readUInt32BE(pos);
        const type = buf.toString('latin1', pos + 4, pos + 8);
        const data = buf.subarray(pos + 8, pos + 8 + len);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            [depth, colorType, interlace] = [data[8], data[9], data[12]];
        } else if (type === 'IDAT') idat.push(data);
        else if (type === 'IEND') break;
        pos += 12 + len;
    }
    const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colorType];
    if (depth !== 8 || interlace || !channels) throw new Error(`unsupported PNG (depth ${depth}, colour type ${colorType})`);
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const px = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const src = y * (stride + 1) + 1;
        const row = y * stride;
        for (let x = 0; x < stride; x++) {
            const a = x >= channels ? px[row + x - channels] : 0;
            const b = y ? px[row - stride + x] : 0;
            const c = x >= channels && y ? px[row - stride + x - channels] : 0;
            let v = raw[src + x];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            px[row + x] = v & 255;
        }
    }
    const rgb = (x, y) => {
        const i = (Math.min(height - 1, Math.max(0, y)) * width + Math.min(width - 1, Math.max(0, x))) * channels;
        return channels >= 3 ? [px[i], px[i + 1], px[i + 2]] : [px[i], px[i], px[i]];
    };
    return { width, height, rgb };
}

// A blank picture (all black, one flat colour) has hardly any distinct colours.
function distinctColours(img) {
    const seen = new Set();
    for (let y = 0; y < img.height; y += 4)
        for (let x = 0; x < img.width; x += 4) {
            const [r, g, b] = img.rgb(x, y);
            seen.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
        }
    return seen.size;
}

// Mean absolute difference per channel, 0..255.
function difference(a, b) {
    let sum = 0, n = 0;
    for (let y = 0; y < a.height; y += 4)
        for (let x = 0; x < a.width; x += 4) {
            const p = a.rgb(x, y), q = b.rgb(Math.round((x * b.width) / a.width), Math.round((y * b.height) / a.height));
            sum += Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);
            n += 3;
        }
    return sum / n;
}

// The test ads cover the screen with a light Close button top right and a yellow badge.
function showsAd(img) {
    const at = (x, y) => img.rgb(Math.round((x * img.width) / kLayout.width), Math.round((y * img.height) / kLayout.height));
    const [cr, cg, cb] = at(1130, 32);
    const [yr, yg, yb] = at(395, 215);
    return cr > 200 && cg > 200 && cb > 200 && yr > 200 && yg > 150 && yg < 235 && yb < 110;
}

// ---- the browser -----------------------------------------------------------------------------

const puppeteer = loadPuppeteer();
const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=1280,720'],
});
const watchdog = setTimeout(() => {
    console.log('FAIL the test did not finish within 8 minutes');
    console.log(`${results.filter((r) => r.ok).length} passed, ${results.filter((r) => !r.ok).length + 1} failed`);
    process.exit(1);
}, 8 * 60 * 1000);

const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true });
const consoleLines = [];
const pageErrors = [];
page.on('console', (m) => consoleLines.push(m.text()));
page.on('pageerror', (e) => pageErrors.push(e.stack || e.message));
// Counts the game's own frames (emscripten calls Module.postMainLoop after each one).
await page.evaluateOnNewDocument(() => {
    window.k9Frames = 0;
    window.k9FirstFrameMs = null;
    let module;
    Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (m) => {
            module = m;
            if (!m || m.k9Counted) return;
            m.k9Counted = true;
            m.postMainLoop = () => {
                if (window.k9FirstFrameMs === null) window.k9FirstFrameMs = performance.now();
                window.k9Frames++;
            };
        },
    });
});

const frames = () => page.evaluate(() => window.k9Frames);
// Errors of the page now loaded (a reload starts over).
let errorsFrom = 0;
const firstError = (from = errorsFrom) => (pageErrors.length > from ? pageErrors[from].split('\n').slice(0, 4).join(' | ') : '');

async function waitFirstFrame() {
    const t0 = Date.now();
    while (!(await frames())) {
        if (firstError()) throw new Error(`the game stopped before its first frame: ${firstError()}`);
        if (Date.now() - t0 > 60000) throw new Error('no frame within 60 s of loading');
        await sleep(100);
    }
}

// Waits for at least `count` game frames and `ms` milliseconds; fails when frames stop coming.
async function waitFrames(count, ms) {
    const start = await frames();
    const t0 = Date.now();
    let last = start, lastChange = Date.now();
    for (;;) {
        const now = await frames();
        if (now !== last) [last, lastChange] = [now, Date.now()];
        if (now - start >= count && Date.now() - t0 >= ms) return;
        if (firstError() || Date.now() - lastChange > 15000)
            throw new Error(`frames stopped at ${now}${firstError() ? `: ${firstError()}` : ''}`);
        await sleep(100);
    }
}

async function canvasPoint([x, y]) {
    const r = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    return { x: r.left + (x * r.width) / kLayout.width, y: r.top + (y * r.height) / kLayout.height };
}

async function tap(button) {
    const p = await canvasPoint(kButtons[button]);
    await page.touchscreen.tap(p.x, p.y);
}

async function shot(name) {
    const buf = await page.screenshot({ type: 'png', ...(name ? { path: path.join(outDir, name) } : {}) });
    return decodePng(Buffer.from(buf));
}

// A full-screen ad may come up between screens; close it as a player would.
async function closeAds() {
    for (let i = 0; i < 5; i++) {
        if (!showsAd(await shot())) return;
        console.log('     (closing a full-screen ad)');
        await tap('adClose');
        await waitFrames(20, 1000);
    }
    throw new Error('a full-screen ad does not close');
}

// Waits until two pictures a second apart hardly differ (a text typed out, a panel slid in).
async function waitStill(limitMs) {
    const t0 = Date.now();
    let before = await shot();
    while (Date.now() - t0 < limitMs) {
        await sleep(1000);
        const now = await shot();
        if (difference(now, before) < 0.2) return now;
        before = now;
    }
    return before;
}

async function step(button, settleFrames, settleMs) {
    await tap(button);
    await waitFrames(settleFrames, settleMs);
    await closeAds();
}

const dataDir = () => {
    const line = consoleLines.find((l) => l.includes('starting; data in '));
    return line ? line.split('starting; data in ')[1].trim() : '/libsdl/k9patrol';
};
// A file of the game's data folder, as latin1 text (null when it is not there).
const readDataFile = (name) =>
    page.evaluate((p) => {
        try {
            return new TextDecoder('latin1').decode(Module.FS.readFile(p));
        } catch {
            return null;
        }
    }, `${dataDir()}/${name}`);
const levelStarts = async () =>
    ((await readDataFile('events.jsonl')) || '')
        .split('\n')
        .filter((l) => l.includes('"LevelStart"'))
        .map((l) => JSON.parse(l));

async function fps(seconds, during = async () => sleep(seconds * 1000)) {
    const [f0, t0] = [await frames(), Date.now()];
    await during();
    return ((await frames()) - f0) / ((Date.now() - t0) / 1000);
}

// ---- the run ---------------------------------------------------------------------------------

let privacy = null, menu = null;
try {
    await page.goto(url, { waitUntil: 'load' });
    await waitFirstFrame();
    const firstFrame = await page.evaluate(() => window.k9FirstFrameMs);
    figure('first game frame', `${(firstFrame / 1000).toFixed(2)} s after navigation`);

    await waitFrames(60, 3000);
    privacy = await shot('01-privacy.png');
    check('the privacy notice is drawn (not blank)', distinctColours(privacy) >= 8, `${distinctColours(privacy)} colours`);

    await step('accept', 90, 3000);
    const audio = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
    check('sound runs after the first tap', audio === 'running', `audio context ${audio}`);
    menu = await shot('02-menu.png');
    check('the main menu is drawn after Accept', distinctColours(menu) >= 8 && difference(menu, privacy) > 8,
        `${distinctColours(menu)} colours, ${difference(menu, privacy).toFixed(1)} from the notice`);
    const menuFps = await fps(3);
    figure('frames per second, menu', menuFps.toFixed(1));
    check('frames advance in the menu', menuFps > 1, `${menuFps.toFixed(1)} fps`);

    await step('play', 60, 2000);
    await shot('03-missions.png');
    await step('mission1', 60, 2000);
    await shot('04-garage.png');
    await step('garageNext', 60, 2000);
    await shot('05-gun-shop.png');
    await tap('shopNext');
    // The level is built across frames; its start is recorded in the analytics file.
    const t0 = Date.now();
    let starts = [];
    while (!(starts = await levelStarts()).length && Date.now() - t0 < 90000) await sleep(250);
    figure('mission load', `${((Date.now() - t0) / 1000).toFixed(1)} s`);
    check('mission 1 started (LevelStart, level 0)', starts.length === 1 && starts[0].values?.gameplay === 0,
        starts.length ? JSON.stringify(starts.map((s) => s.values)) : 'no LevelStart event');
    check("the level's navigation mesh is built by the page's Recast/Detour",
        consoleLines.some((l) => /Navigation mesh: \d+ polygons/.test(l)) &&
            !consoleLines.some((l) => l.includes('walk straight')),
        consoleLines.find((l) => l.includes('Navigation')) || 'nothing about navigation in the log');
    await waitFrames(90, 3000);
    await closeAds();
    // The objective is typed out before OK closes it.
    const objective = await waitStill(30000);
    fs.writeFileSync(path.join(outDir, '06-objective.png'), await page.screenshot({ type: 'png' }));
    for (let i = 0; i < 3 && difference(await shot(), objective) < 3; i++) await step('objectiveOk', 30, 1500);

    const pedal = await canvasPoint(kButtons.pedal);
    await page.touchscreen.touchStart(pedal.x, pedal.y);
    const rideStart = await shot('07-riding-start.png');
    const rideFps = await fps(kPedalSeconds);
    const riding = await shot('08-riding.png');
    await page.touchscreen.touchEnd();
    figure('frames per second, riding', rideFps.toFixed(1));
    check('frames advance while riding', rideFps > 1, `${rideFps.toFixed(1)} fps`);
    check('the ride is drawn (not blank) and the objective closed',
        distinctColours(riding) >= 8 && difference(riding, objective) > 8,
        `${distinctColours(riding)} colours, ${difference(riding, objective).toFixed(1)} from the objective`);
    check('holding Pedal moves the view', difference(riding, rideStart) > 4,
        `${difference(riding, rideStart).toFixed(1)} between the start and the end of the ride`);
} catch (e) {
    check('played through to riding', false, e.message.split('\n')[0]);
}

// The notice is answered once: after a reload the store still holds the answer and the game
// goes straight to the menu.
try {
    await sleep(1500);  // the page copies the data folder to IndexedDB a few times a second
    errorsFrom = pageErrors.length;
    await page.reload({ waitUntil: 'load' });
    await waitFirstFrame();
    // The notice answered, the first frame is the menu's.
    figure('first menu frame after a reload', `${((await page.evaluate(() => window.k9FirstFrameMs)) / 1000).toFixed(2)} s after navigation`);
    const store = await readDataFile('settings.db');
    check('the store kept PrivacyPolicy over a reload', !!store && store.includes('PrivacyPolicy'),
        store ? `settings.db has ${store.length} bytes` : 'no settings.db after the reload');
    await waitFrames(120, 5000);
    const again = await shot('09-after-reload.png');
    if (privacy && menu)
        check('the privacy notice does not come back after a reload', difference(again, menu) < difference(again, privacy),
            `${difference(again, menu).toFixed(1)} from the menu, ${difference(again, privacy).toFixed(1)} from the notice`);
} catch (e) {
    check('the page reloads', false, e.message.split('\n')[0]);
}

// A phone turned to portrait-ish and a dense screen: the canvas keeps to the window at the
// device's pixel density, and the game draws at the new size.
try {
    await page.setViewport({ width: 900, height: 700, deviceScaleFactor: 2, hasTouch: true });
    await waitFrames(60, 2000);
    const size = await page.evaluate(() => {
        const c = document.getElementById('canvas'), b = c.getBoundingClientRect();
        return { width: c.width, height: c.height, cssWidth: b.width, cssHeight: b.height };
    });
    const resized = await shot('10-resized.png');
    check('a resized, denser window gets a canvas of its pixels, drawn',
        size.cssWidth <= 900 && size.cssHeight <= 700 && Math.max(size.cssWidth / 900, size.cssHeight / 700) > 0.99 &&
            size.width === Math.round(size.cssWidth * 2) && size.height === Math.round(size.cssHeight * 2) &&
            distinctColours(resized) >= 8,
        `${size.cssWidth}x${size.cssHeight} on the page, ${size.width}x${size.height} pixels`);
} catch (e) {
    check('the page follows a resize', false, e.message.split('\n')[0]);
}

check('no script errors or aborts', pageErrors.length === 0 && !consoleLines.some((l) => l.startsWith('Aborted(')), firstError(0));

fs.writeFileSync(path.join(outDir, 'console.log'), [...consoleLines, ...pageErrors].join('\n') + '\n');
clearTimeout(watchdog);
await browser.close();
server.close();

let raw = 0, gz = 0;
for (const f of pageFiles) {
    const data = fs.readFileSync(path.join(buildDir, f));
    raw += data.length;
    gz += zlib.gzipSync(data, { level: 9 }).length;
}
const mb = (n) => `${(n / 1048576).toFixed(2)} MB`;
figure('page size (index.html, .js, .wasm, .data and the navigation module)', `${mb(raw)} raw, ${mb(gz)} gzipped`);

console.log(`\nscreenshots and the page's console: ${outDir}`);
for (const [name, value] of figures) console.log(`${name}: ${value}`);
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

// The web build in a real browser: Debian's Chromium, headless, as a phone held upright with a
// touch screen. Needs a finished web build (scripts/build-web); HEXWAY_WEB_OUT overrides where it
// is, HEXWAY_SHOTS where the screenshots go (default: next to the build).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const out = resolve(process.env.HEXWAY_WEB_OUT || join(here, '../../build/web/out'));
const shots = resolve(process.env.HEXWAY_SHOTS || join(out, '../shots'));

// A phone of today's common size: 390 x 844 CSS pixels at 2 device pixels each.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// GameManager's statuses as the debug hook reports them.
const Status = { WaitingForTap: 2, CountDown: 3, Playing: 4 };
// Software rendering on a busy machine is slow (single frames of several seconds while SwiftShader
// compiles a shader): generous limits in wall time, the figures are reported. What the game must
// do promptly is counted in its frames.
const kLoadTimeoutMs = 180000;
const kRaceStartTimeoutMs = 180000;
const kSteerHoldMs = 120000;
const kBotRaceTimeoutMs = 600000;
// A tap is read on the frame after it lands, one frame on a quiet machine; with every core busy
// the page's event queue was seen to hand it on 10 to 12 frames later. Half a second at 60 fps
// still tells a tap the game answers from one it misses or holds back.
const kTapFrames = 30;
// Frames the runner is left untouched to see that it stands still (half a second at 60 fps).
const kIdleFrames = 30;

let server;
let browser;
let base;

before(async () => {
  server = await serve(out, '127.0.0.1', 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: process.env.HEXWAY_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Headless Chromium has no GPU; SwiftShader gives WebGL2 only when allowed explicitly.
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'],
  });
  await mkdir(shots, { recursive: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await new Promise((ok) => server.close(ok));
});

// Opens the page, collecting console errors and uncaught exceptions.
async function open(context) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (msg) => {
    if (msg.type() === 'error') errors.push(msg.text());
  });
  page.on('pageerror', (err) => errors.push(String(err)));
  const started = Date.now();
  await page.goto(base);
  await page.waitForFunction(() => window.hexway && window.hexway.firstFrameMs !== undefined, null, {
    timeout: kLoadTimeoutMs,
  });
  return { page, errors, wallMs: Date.now() - started };
}

const state = (page) => page.evaluate(() => window.hexway.state());

async function waitForStatus(page, status, timeout) {
  await page.waitForFunction((s) => window.hexway.state().status === s, status, { timeout });
}

// Waits until the game has drawn `n` more frames.
async function waitFrames(page, n) {
  const from = (await page.evaluate(() => window.hexway.frameStats())).frames;
  await page.waitForFunction((f) => window.hexway.frameStats().frames >= f, from + n, { timeout: kRaceStartTimeoutMs });
}

// A finger put down at `from` and moved to `to` in `steps` moves over `ms`, then held until
// `done(page)` holds or `holdMs` have passed, and lifted. Software rendering on a busy machine
// runs the game slower than the clock, so the hold waits for the game rather than a set time.
async function drag(page, from, to, steps, ms, holdMs, done) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    const p = { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await page.waitForTimeout(ms / steps);
  }
  const until = Date.now() + holdMs;
  while (Date.now() < until && !(await done(page))) await page.waitForTimeout(250);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

test('the race in a phone browser: load, tap, countdown, steering, screenshot, stored level', async (t) => {
  const context = await browser.newContext(phone);
  // A failed test's page would go on drawing in the browser's one GPU process, which SwiftShader
  // shares between pages, and starve the next test.
  t.after(() => context.close());
  const first = await open(context);
  const { page } = first;
  const loaded = await page.evaluate(() => window.hexway.firstFrameMs);
  console.log(`# first frame ${loaded.toFixed(0)} ms after navigation (${first.wallMs} ms wall)`);

  // The canvas fills the viewport's height, 9:16 or taller, drawn at the device pixel ratio.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { cssW: r.width, cssH: r.height, w: c.width, h: c.height, dpr: devicePixelRatio,
      scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight,
      touchAction: getComputedStyle(c).touchAction, webgl2: !!window.hexway.state().webgl2 };
  });
  assert.equal(canvas.cssH, phone.viewport.height);
  assert.ok(canvas.cssW <= phone.viewport.width && canvas.cssH / canvas.cssW >= 16 / 9 - 1e-3,
    `canvas ${canvas.cssW}x${canvas.cssH} is not 9:16 or taller`);
  assert.equal(canvas.h, canvas.cssH * canvas.dpr, 'the canvas is drawn at the device pixel ratio');
  assert.ok(canvas.scrollW <= phone.viewport.width && canvas.scrollH <= phone.viewport.height, 'the page scrolls');
  assert.equal(canvas.touchAction, 'none');
  assert.ok(canvas.webgl2, 'the game draws through WebGL2');

  // A tap starts the countdown, which runs into the race.
  await waitForStatus(page, Status.WaitingForTap, kRaceStartTimeoutMs);
  const level = (await state(page)).level;
  const box = await page.locator('#canvas').boundingBox();
  const center = { x: box.x + box.width / 2, y: box.y + box.height * 0.7 };
  // Counted from the frame on which the finger lands: on a busy machine the tap itself can take
  // the test many frames to deliver.
  await page.evaluate(() => {
    window.hexway.frameStats(true);
    document.getElementById('canvas').addEventListener('touchstart', () => {
      window.hexwayTapFrame = window.hexway.frameStats().frames;
    }, { once: true, capture: true });
  });
  await page.touchscreen.tap(center.x, center.y);
  // The frame on which the countdown is first seen is noted in the page, at the animation frame
  // that sees it: a round trip from the test afterwards would count the frames it took as well.
  await page.waitForFunction((s) => {
    if (window.hexway.state().status !== s) return false;
    window.hexwayCountdownFrame = window.hexway.frameStats().frames;
    return true;
  }, Status.CountDown, { timeout: kRaceStartTimeoutMs });
  const tapFrames = await page.evaluate(() => window.hexwayCountdownFrame - window.hexwayTapFrame);
  assert.ok(tapFrames <= kTapFrames, `the countdown started ${tapFrames} frames after the tap`);
  await waitForStatus(page, Status.Playing, kRaceStartTimeoutMs);

  await page.evaluate(() => window.hexway.frameStats(true));

  // Untouched, the runner stands; a touch drag up the screen runs it forward.
  const ground = (a, b) => Math.hypot(b.player[0] - a.player[0], b.player[2] - a.player[2]);
  const idleFrom = await state(page);
  await waitFrames(page, kIdleFrames);
  const before = await state(page);
  const idle = ground(idleFrom, before);
  const kSteerMetres = 1;
  // The game is held the moment the runner has gone far enough, so that the screenshot shows the
  // race under way: on a busy machine each of the test's round trips takes many frames.
  await drag(page, center, { x: center.x, y: center.y - 120 }, 10, 300, kSteerHoldMs,
    (p) => p.evaluate(({ from, metres }) => {
      const s = window.hexway.state();
      const far = Math.hypot(s.player[0] - from[0], s.player[2] - from[2]) > metres;
      if (far) Browser.mainLoop.pause();
      return far;
    }, { from: before.player, metres: 2 * kSteerMetres }));
  const moved = await state(page);
  const distance = ground(before, moved);
  console.log(`# runner moved ${distance.toFixed(2)} m under the finger, ${idle.toFixed(2)} m untouched`);
  assert.ok(idle < 0.5, `the runner moved ${idle} m without a touch`);
  assert.ok(distance > kSteerMetres, `the runner did not move under the finger (${distance} m)`);

  const frames = await page.evaluate(() => window.hexway.frameStats());
  console.log(`# browser race frames: ${frames.frames} frames, app frame median ` +
    `${frames.medianUpdateMs.toFixed(2)} ms, mean ${frames.meanUpdateMs.toFixed(2)} ms, ` +
    `longest ${frames.maxUpdateMs.toFixed(0)} ms`);
  // SwiftShader draws far slower than the page asks for frames: with the game held, the
  // compositor catches up with the last frame drawn.
  await page.evaluate(() => Browser.mainLoop.pause());
  await page.screenshot({ path: join(shots, 'web-race.png'), timeout: 120000 });
  await page.evaluate(() => Browser.mainLoop.resume());

  // Hiding the tab pauses the game and stores what is pending at once: the browser gives a
  // hidden tab no more animation frames. One synchronous step, so no frame can come between.
  const stored = level + 1;
  const hidden = await page.evaluate((n) => {
    const read = () => (FS.analyzePath('/data/prefs.json').exists
      ? JSON.parse(new TextDecoder().decode(FS.readFile('/data/prefs.json'))).level_progress : undefined);
    window.hexway.storeLevel(n, false);
    const pendingOnDisk = read();
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    const state = Module.hexwayPersistState;
    return { pendingOnDisk, onDisk: read(), syncing: !!state && state.running };
  }, stored);
  assert.notEqual(hidden.pendingOnDisk, stored, 'the level was written before the tab was hidden');
  assert.equal(hidden.onDisk, stored, 'hiding the tab did not store the preferences');
  assert.ok(hidden.syncing, 'hiding the tab did not sync the data folder to IndexedDB');
  // The stored level survives a reload: it is in IndexedDB with the preferences.
  await page.waitForFunction(() => window.hexway.persisted(), null, { timeout: 10000 });
  assert.deepEqual(first.errors, [], 'console errors on the first load');
  await page.close();

  const second = await open(context);
  await waitForStatus(second.page, Status.WaitingForTap, kRaceStartTimeoutMs);
  const again = await state(second.page);
  assert.equal(again.storedLevel, stored, 'the stored level did not survive the reload');
  assert.equal(again.level, stored, 'the game did not start on the stored level');
  assert.deepEqual(second.errors, [], 'console errors after the reload');
  await writeFile(join(shots, 'web-figures.json'), JSON.stringify({ firstFrameMs: loaded, frames }, null, 2));
  await context.close();
});

// The bot plays one level at a fixed frame time, in the browser and (when HEXWAY_NATIVE names a
// native hexway) on the desktop build with the same command line: the frame times side by side.
test('a bot race in the browser, next to the native build', async (t) => {
  const args = { autoplay: '', levels: '1', seed: '1', 'fixed-dt': '0.016666' };
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  const page = await context.newPage();
  const results = [];
  const errors = [];
  page.on('console', (msg) => {
    if (/^level \d+/.test(msg.text())) results.push(msg.text());
    if (msg.type() === 'error') errors.push(msg.text());
  });
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.goto(base + '?' + new URLSearchParams(args).toString().replace('autoplay=&', 'autoplay&'));
  await page.waitForFunction(() => window.hexway && window.hexway.firstFrameMs !== undefined, null, {
    timeout: kLoadTimeoutMs,
  });
  await page.waitForFunction(() => !window.hexway.state().running, null, { timeout: kBotRaceTimeoutMs });
  const web = await page.evaluate(() => window.hexway.frameStats());
  await context.close();
  assert.deepEqual(errors, []);
  assert.equal(results.length, 1, `one level result expected, got ${JSON.stringify(results)}`);
  console.log(`# browser: ${results[0]}; ${web.frames} frames, app frame median ` +
    `${web.medianUpdateMs.toFixed(3)} ms, mean ${web.meanUpdateMs.toFixed(3)} ms, longest ${web.maxUpdateMs.toFixed(0)} ms`);
  const figures = { browser: { result: results[0], ...web } };

  if (process.env.HEXWAY_NATIVE) {
    const argv = ['--headless', '--data-dir', await mkdtemp(join(tmpdir(), 'hexway-native-'))];
    for (const [k, v] of Object.entries(args)) argv.push('--' + k, ...(v === '' ? [] : [v]));
    const started = process.hrtime.bigint();
    const run = spawnSync(process.env.HEXWAY_NATIVE, argv, { encoding: 'utf8' });
    const wallMs = Number(process.hrtime.bigint() - started) / 1e6;
    assert.equal(run.status, 0, run.stderr);
    const result = run.stdout.split('\n').find((l) => /^level \d+/.test(l));
    const frames = Number(/ran (\d+) frames/.exec(run.stderr)[1]);
    console.log(`# native (headless): ${result}; ${frames} frames, ${(wallMs / frames).toFixed(3)} ms a frame` +
      ' with start-up');
    figures.native = { result, frames, meanMsWithStartup: wallMs / frames };
  }
  await writeFile(join(shots, 'web-race-figures.json'), JSON.stringify(figures, null, 2));
});

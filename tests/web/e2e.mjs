// The browser build end to end, in headless Chromium with a phone-sized touch screen: Menu, a play
// button, the level page, a tap on its preview, the level, one matched pair by touch taps on two free
// tiles, the rest of the level played by script, and the record still shown on the level page after the
// page is reloaded and in a new tab; the back gesture leaves the level page; a corrupt stored file is
// moved aside. Any console error of the page fails the run.
//
//   node tests/web/e2e.mjs [SITE_DIR] [--shots DIR]
//
// SITE_DIR defaults to build-web/site. Prints the first-frame time and the bundle size it saw.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from '../../scripts/serve-web.mjs';

const argv = process.argv.slice(2);
const shotsAt = argv.indexOf('--shots');
const shots = shotsAt >= 0 ? argv.splice(shotsAt, 2)[1] : null;
const site = argv[0] || 'build-web/site';
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

// A 2436x1125 phone held sideways: 812x375 CSS pixels at a pixel ratio of 3.
const phone = { viewport: { width: 812, height: 375 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const problems = [];
let step = 'start';
function log(text) {
  console.log(`e2e: ${text}`);
}

// --- talking to the game through its test hooks -------------------------------------------------

// Runs scenario commands in the page; returns what they printed. Fails unless they all held.
async function script(page, text, locate = false) {
  const out = await page.evaluate(
    ([t, l]) => Module.ccall('cubi_web_script', 'string', ['string', 'number'], [t, l]),
    [text, locate ? 1 : 0]);
  if (out === null) throw new Error('the page has no test hooks (opened without ?test?)');
  const [status, ...lines] = out.split('\n');
  if (status !== '0') throw new Error(`script "${text.trim()}" ended with ${status}: ${lines.join(' | ')}`);
  return lines.filter(Boolean);
}

async function value(page, name) {
  const [line] = await script(page, `print ${name}\n`);
  const prefix = `${name} = `;
  if (!line || !line.startsWith(prefix)) throw new Error(`print ${name} gave "${line}"`);
  return line.slice(prefix.length);
}

// Polls a value in real time (the game runs on the page's frames) until ok(value) holds.
async function waitFor(page, name, ok, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await value(page, name);
    if (ok(last)) return last;
    if (Date.now() > end) throw new Error(`${what}: ${name} was still "${last}" after ${timeoutMs} ms`);
    await page.waitForTimeout(100);
  }
}

// Screen pixels of the game (bottom-left origin) to the page's CSS pixels.
async function toPage(page, x, y) {
  return page.evaluate(([sx, sy]) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (sx * r.width) / c.width, y: r.top + ((c.height - sy) * r.height) / c.height };
  }, [x, y]);
}

async function touchTap(page, x, y) {
  const p = await toPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// Touch points reach the game in whole CSS pixels (3 screen pixels on this phone), so a tile is tapped
// where a good part of it shows: the page is swept in CSS pixels through the game's own ray cast, and
// each tile gets the swept point nearest the middle of what shows of it.
async function visibleTiles(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const scale = c.width / r.width;
    const seen = {};
    for (let cy = 0; cy < r.height; cy += 2)
      for (let cx = 0; cx < r.width; cx += 2) {
        const name = Module.ccall('cubi_web_hit', 'string', ['number', 'number'], [cx * scale, c.height - cy * scale]);
        if (!name) continue;
        (seen[name] = seen[name] || []).push([cx, cy]);
      }
    const out = {};
    for (const [name, pts] of Object.entries(seen)) {
      const mx = pts.reduce((t, p) => t + p[0], 0) / pts.length, my = pts.reduce((t, p) => t + p[1], 0) / pts.length;
      let best = pts[0];
      for (const p of pts) if ((p[0] - mx) ** 2 + (p[1] - my) ** 2 < (best[0] - mx) ** 2 + (best[1] - my) ** 2) best = p;
      out[name] = { area: pts.length, at: best };
    }
    return out;
  });
}

// The free pair that shows best, from the board's own listing ("tile X Y Z FACE free|blocked").
async function bestFreePair(page) {
  const shown = await visibleTiles(page);
  const byCell = {};
  for (const [name, v] of Object.entries(shown)) byCell[name.split(':').slice(-3).join(' ')] = v;
  const free = {};
  for (const line of await script(page, 'dump board\n')) {
    const m = /^tile (\d+ \d+ \d+) (\S+) free$/.exec(line);
    if (m && byCell[m[1]]) (free[m[2]] = free[m[2]] || []).push({ cell: m[1], ...byCell[m[1]] });
  }
  let best = null;
  for (const tiles of Object.values(free)) {
    tiles.sort((p, q) => q.area - p.area);
    if (tiles.length >= 2 && (!best || tiles[1].area > best[1].area)) best = tiles.slice(0, 2);
  }
  return best;
}

// Where a UI element shows, through the scenario runner's own aiming.
async function locateUi(page, uiPath) {
  const [line] = await script(page, `click ${uiPath}\n`, true);
  const m = /^tap (\S+) (\S+)$/.exec(line || '');
  if (!m) throw new Error(`no place to tap ${uiPath}: "${line}"`);
  return [Number(m[1]), Number(m[2])];
}

async function locateObject(page, name) {
  const out = await page.evaluate((n) => Module.ccall('cubi_web_locate', 'string', ['string'], [n]), name);
  return out ? out.split(' ').map(Number) : null;
}

async function openGame(page, url) {
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.cubiFirstFrameMs, null, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => window.cubiFirstFrameMs);
  log(`first frame ${firstFrame.toFixed(0)} ms after navigation (${Date.now() - started} ms wall)`);
  return firstFrame;
}

async function tapPlayButton(page) {
  await waitFor(page, 'scene', (v) => v === 'Menu', 'the menu shows');
  // The buttons ease in: aim once they have settled.
  await page.waitForTimeout(800);
  const [x, y] = await locateUi(page, 'PbPlay0');
  await touchTap(page, x, y);
  await waitFor(page, 'scene', (v) => v === 'LevelSingle', 'the play button opens the level page');
}

// Makes the page look hidden (another tab, the phone's home screen) or shown again, as the browser
// tells it: headless Chromium never hides a page by itself.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

function bundleSize(dir) {
  let raw = 0, gz = 0;
  for (const f of ['cubitaire.wasm', 'cubitaire.js', 'cubitaire.data']) {
    const data = fs.readFileSync(path.join(dir, f));
    raw += data.length;
    gz += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { raw, gz };
}

// --- the run -------------------------------------------------------------------------------------

const gameErrors = [];
function watch(page) {
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`${step}: console: ${m.text()}`);
    // The game's own error lines (art not drawn yet, a file moved aside) are text on its log: shown,
    // so a reader sees them, but they are the game's to report, not the page's.
    else if (/^\[error\]/.test(m.text())) {
      gameErrors.push(m.text());
      log(`game error line at ${step}: ${m.text()}`);
    }
  });
  page.on('pageerror', (e) => problems.push(`${step}: page error: ${e.message}`));
}

async function run(browser, base) {
  const context = await browser.newContext(phone);
  let page = await context.newPage();
  watch(page);
  const url = `${base}/?test&seed=4&scene=Menu`;

  step = 'launch';
  await openGame(page, url);
  await shot(page, 'web_menu.png');

  step = 'menu';
  await tapPlayButton(page);

  step = 'level page';
  // The preview is built a moment after the page opens and turns into view; tap it once it is there.
  await waitFor(page, 'count:Cube_Box', (v) => Number(v) > 0, 'the level preview appears');
  await page.waitForTimeout(800);
  for (let attempt = 0; ; ++attempt) {
    const at = await locateObject(page, 'Cube_Box(Clone)');
    if (at) await touchTap(page, at[0], at[1]);
    try {
      await waitFor(page, 'scene', (v) => v === 'MainGame', 'a tap on the preview starts the level', 3000);
      break;
    } catch (e) {
      if (attempt >= 4) throw e;
    }
  }

  step = 'level';
  await waitFor(page, 'MakeCube.StartFlag', (v) => v === 'true', 'the level starts');
  const before = Number(await value(page, 'MakeCube.CardAmount'));
  // The view eases into place as the level starts: sweep once it is still.
  await page.waitForTimeout(1500);
  const pair = await bestFreePair(page);
  if (!pair) throw new Error('no free pair shows');
  await shot(page, 'web_level.png');
  await page.touchscreen.tap(pair[0].at[0], pair[0].at[1]);
  await waitFor(page, 'MakeCube.SeledCount', (v) => v === '1', `a touch tap on the free tile at ${pair[0].cell} selects it`,
    5000);
  // The play input holds off a moment after each tap.
  await page.waitForTimeout(1000);
  await page.touchscreen.tap(pair[1].at[0], pair[1].at[1]);
  await waitFor(page, 'MakeCube.CardAmount', (v) => Number(v) === before - 2,
    `a touch tap on its match at ${pair[1].cell} removes the pair`, 5000);
  log(`matched a pair by touch: ${before} -> ${before - 2} tiles`);

  step = 'finish by script';
  const persisted = await page.evaluate(() => Module.cubiPersistCount || 0);
  await script(page, 'play all\nuntil exists:MenuPanel/Canvas/FinalPanel == 1 3\n');
  const record = Number(await value(page, 'pref:RecordTime0_0'));
  if (!(record > 5)) throw new Error(`the finished level stored no record (RecordTime0_0 = ${record})`);
  // The save is pushed to lasting storage in the background: wait for it before reloading.
  await page.waitForFunction((n) => (Module.cubiPersistCount || 0) > n, persisted, { timeout: 10000 });
  log(`level finished by script, record ${record.toFixed(2)} s saved`);

  step = 'reload';
  await openGame(page, url);
  const stored = Number(await value(page, 'pref:RecordTime0_0'));
  if (Math.abs(stored - record) > 1e-3) throw new Error(`after a reload the record reads ${stored}, not ${record}`);
  await tapPlayButton(page);
  const label = await waitFor(page, 'label:Canvas/UiPanel/Message', (v) => /\(\d\d:\d\d\)/.test(v),
    'the level page shows the record', 5000);
  const m = /\((\d\d):(\d\d)\)/.exec(label);
  const shown = Number(m[1]) * 60 + Number(m[2]);
  if (Math.abs(shown - record) > 1) throw new Error(`the level page shows "${label}" for a record of ${record} s`);
  log(`after a reload the level page shows "${label}"`);

  step = 'back gesture';
  await page.goBack();
  await waitFor(page, 'scene', (v) => v === 'Menu', 'the back gesture leaves the level page', 5000);

  step = 'page hidden and shown';
  // Hidden, the game goes to the background (the ads hear it) and pushes storage at once, since a
  // hidden page may be closed without another word; shown, it comes back to the foreground.
  const appStates = [];
  page.on('console', (m) => {
    const found = /app state (background|foreground)/i.exec(m.text());
    if (found) appStates.push(found[1].toLowerCase());
  });
  const pushedBeforeHiding = await page.evaluate(() => Module.cubiPersistCount || 0);
  await setHidden(page, true);
  await page.waitForFunction((n) => (Module.cubiPersistCount || 0) > n, pushedBeforeHiding, { timeout: 10000 });
  await page.waitForTimeout(300);
  await setHidden(page, false);
  await page.waitForTimeout(300);
  if (appStates.join(' ') !== 'background foreground')
    throw new Error(`hiding and showing the page told the game "${appStates.join(' ')}"`);
  await waitFor(page, 'scene', (v) => v === 'Menu', 'the menu is still there after the page was shown', 5000);
  log(`hiding and showing the page: ${appStates.join(', ')}; storage pushed when hidden`);

  step = 'closed tab';
  await page.close();
  page = await context.newPage();
  watch(page);
  await openGame(page, url);
  const again = Number(await value(page, 'pref:RecordTime0_0'));
  if (Math.abs(again - record) > 1e-3) throw new Error(`in a new tab the record reads ${again}, not ${record}`);

  step = 'corrupt stored file';
  // A torn or foreign file in storage: the game moves it aside, says so, and starts from defaults.
  const pushed = await page.evaluate(() => Module.cubiPersistCount || 0);
  await page.evaluate(() => {
    Module.FS.writeFile('/persist/prefs.json', '{"RecordTime0_0": 12.5, "Rec');
    Module.cubiPersist();
  });
  await page.waitForFunction((n) => (Module.cubiPersistCount || 0) > n, pushed, { timeout: 10000 });
  gameErrors.length = 0;
  await openGame(page, url);
  await waitFor(page, 'scene', (v) => v === 'Menu', 'the game starts over a corrupt stored file');
  if (Number(await value(page, 'pref:RecordTime0_0')) !== 0) throw new Error('the corrupt file was read');
  if (!gameErrors.some((e) => /prefs: .*is corrupt/.test(e))) throw new Error('the corrupt file went unreported');
  await page.waitForFunction(() => Module.cubiPersistCount > 0, null, { timeout: 10000 });
  const files = await page.evaluate(() => Module.FS.readdir('/persist'));
  if (!files.some((f) => f.startsWith('prefs.json.corrupt-'))) throw new Error(`nothing moved aside: ${files}`);
  log('a corrupt stored file was moved aside and play started from defaults');

  await context.close();
}

// However the browser hangs, the run ends: CI must not wait on it.
setTimeout(() => {
  console.error(`e2e: FAILED at ${step}: gave up after 300 s`);
  process.exit(1);
}, 300000).unref();

for (const f of ['index.html', 'cubitaire.js', 'cubitaire.wasm', 'cubitaire.data'])
  if (!fs.existsSync(path.join(site, f))) {
    console.error(`e2e: ${path.join(site, f)} is missing: build with "scripts/web build" first`);
    process.exit(1);
  }
const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  // Software WebGL 2 on machines without a GPU.
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
});
let failed = false;
try {
  const size = bundleSize(site);
  log(`bundle ${(size.raw / 1048576).toFixed(2)} MB, ${(size.gz / 1048576).toFixed(2)} MB gzip (wasm + js + data)`);
  await run(browser, base);
} catch (e) {
  failed = true;
  console.error(`e2e: FAILED at ${step}: ${e.message}`);
} finally {
  await browser.close();
  server.close();
}
for (const p of problems) console.error(`e2e: ${p}`);
if (failed || problems.length) process.exit(1);
log('passed');

// Browser build measurements in headless Chromium (software WebGL 2 through SwiftShader where there is
// no GPU): the bundle's size, the time from navigation to the first drawn frame, and the frame time of a
// 240-tile level at phone size. Prints the numbers; asserts nothing.
//
//   node bench/web/measure.mjs [SITE_DIR]     (SITE_DIR defaults to build-web/site)
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from '../../scripts/serve-web.mjs';

const site = process.argv[2] || 'build-web/site';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

let raw = 0, gz = 0;
for (const f of ['cubitaire.wasm', 'cubitaire.js', 'cubitaire.data']) {
  const data = fs.readFileSync(path.join(site, f));
  const z = zlib.gzipSync(data, { level: 9 }).length;
  console.log(`${f}: ${data.length} bytes, ${z} gzip`);
  raw += data.length;
  gz += z;
}
console.log(`bundle: ${(raw / 1048576).toFixed(2)} MB, ${(gz / 1048576).toFixed(2)} MB gzip`);

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
});
const phone = (ratio) => ({ viewport: { width: 812, height: 375 }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });

// A fresh context each time: nothing cached, no stored files.
const firsts = [];
for (let i = 0; i < 5; ++i) {
  const context = await browser.newContext(phone(3));
  const page = await context.newPage();
  await page.goto(`${base}/`);
  await page.waitForFunction(() => window.cubiFirstFrameMs, null, { timeout: 60000 });
  firsts.push(await page.evaluate(() => window.cubiFirstFrameMs));
  await context.close();
}
console.log(`first frame after navigation: median ${median(firsts).toFixed(0)} ms of ${firsts.map((x) => x.toFixed(0)).join(', ')}`);

for (const ratio of [3, 1]) {
  const context = await browser.newContext(phone(ratio));
  const page = await context.newPage();
  await page.goto(`${base}/?test&seed=4&scene=MainGame&level=10:65`);
  await page.waitForFunction(() => window.cubiFirstFrameMs, null, { timeout: 60000 });
  await page.waitForFunction(() => {
    const out = Module.ccall('cubi_web_script', 'string', ['string', 'number'], ['print MakeCube.CardDefAmount\n', 0]);
    return out && out.includes('= 240');
  }, null, { timeout: 60000, polling: 200 });
  await page.waitForTimeout(3000);
  // Frame intervals while the view is left alone, and while a mouse drag turns it (every frame redrawn).
  const sample = (n) => page.evaluate((count) => new Promise((resolve) => {
    const out = [];
    let last = performance.now();
    function tick(now) {
      out.push(now - last);
      last = now;
      if (out.length < count) requestAnimationFrame(tick);
      else resolve(out);
    }
    requestAnimationFrame(tick);
  }), n);
  const idle = await sample(40);
  await page.mouse.move(300, 190);
  await page.mouse.down();
  const turning = sample(20);
  for (let i = 0; i < 60; ++i) {
    await page.mouse.move(300 + 4 * i, 190 + (i % 2));
    await page.waitForTimeout(30);
  }
  const times = await turning;
  await page.mouse.up();
  const size = await page.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`);
  console.log(`240-tile level at ${size}: idle frame ${median(idle).toFixed(1)} ms median; ` +
    `turning the view ${median(times).toFixed(1)} ms median, ${pct(times, 0.9).toFixed(1)} ms p90`);
  await context.close();
}
await browser.close();
server.close();

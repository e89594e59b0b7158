// The site after one visit, with no network: the page says it is ready offline, and
// loaded again offline it reaches the menu; the manifest names the icons it installs
// with; a new build's worker replaces the old cache.
//
//   node offline_test.js SITE_FOLDER [SHOTS_FOLDER]
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch, canvasPixels, countIn, sleep} = require('./browser');

const site = path.resolve(process.argv[2]);
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;
const kTitle = [90, 10, 550, 100];
const titleYellow = (r, g, b) => r > 200 && g > 120 && b < 120;

async function main() {
  // The worker is served from a copy, so the test can make a new build of it.
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'dezudodi-offline-'));
  const worker = path.join(scratch, 'sw.js');
  const built = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  fs.writeFileSync(worker, built);
  const server = await serve(site, {'/sw.js': worker});
  const url = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({width: 1400, height: 1100});
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(url);
    await page.waitForFunction('window.dezudodiStarted === true && window.dezudodiOffline === true', {timeout: 60000});
    assert.strictEqual(await page.$eval('#ready', (note) => note.textContent), 'ready to play offline');
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((response) => response.json()));
    for (const icon of manifest.icons) assert.ok(fs.existsSync(path.join(site, icon.src)), `no ${icon.src}`);

    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction('window.dezudodiStarted === true', {timeout: 60000});
    await sleep(1500);
    const menu = await canvasPixels(page);
    if (shots) {
      fs.mkdirSync(shots, {recursive: true});
      await page.screenshot({path: path.join(shots, 'offline-menu.png')});
    }
    assert.ok(countIn(menu, kTitle, titleYellow) > 2000, 'no menu offline');

    // A new build (a new version in the worker) replaces the old cache once the old
    // build's page is gone.
    await page.setOfflineMode(false);
    const version = /const kVersion = '([0-9a-f]+)'/.exec(built)[1];
    fs.writeFileSync(worker, built.replace(version, 'newbuild'));
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((registration) =>
      registration.waiting !== null), {timeout: 30000, polling: 200});
    await page.close();
    await sleep(500);
    const next = await chromium.browser.newPage();
    await next.goto(url);
    await next.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === 'dezudodi-newbuild';
    }, {timeout: 30000, polling: 200});
    await next.close();
    assert.deepStrictEqual(problems, [], 'the page reported errors');
    console.log('after one visit the page reaches the menu offline; a new build replaces the cache');
  } finally {
    await chromium.close();
    server.close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

// The first load on a slow line (1.6 Mbit/s, 150 ms each way, emulated by headless
// Chromium): what must arrive before the menu's first frame fits in the time the
// goal allows (8 s), the menu is drawn while the sounds are still on their way, and
// the menu's music is the first of them. The bytes are what is checked; the time is printed, as a
// figure of this machine.
//
//   node load_test.js SITE_FOLDER
'use strict';
const assert = require('assert');
const path = require('path');
const {serve, launch, canvasPixels, countIn} = require('./browser');

const site = path.resolve(process.argv[2]);
const kLine = {download: 1.6e6 / 8, upload: 0.75e6 / 8, latency: 150};  // bytes/s, bytes/s, ms
const kGoalSeconds = 8;
// The requests before the first frame, one after another at worst, each waiting a
// round trip; what is left of the goal is the bytes the line carries.
const kRequestsBeforeMenu = 6;
const kByteBudget = (kGoalSeconds - kRequestsBeforeMenu * 2 * kLine.latency / 1000) * kLine.download;
const kTitle = [90, 10, 550, 100];
const titleYellow = (r, g, b) => r > 200 && g > 120 && b < 120;

async function main() {
  const server = await serve(site);
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({width: 1400, height: 1100});
    const network = await page.target().createCDPSession();
    await network.send('Network.enable');
    const arrived = new Map();  // request id -> bytes on the wire
    const urls = new Map();
    network.on('Network.requestWillBeSent', (event) => urls.set(event.requestId, event.request.url));
    network.on('Network.loadingFinished', (event) => arrived.set(event.requestId, event.encodedDataLength));
    await page.emulateNetworkConditions(kLine);

    const started = Date.now();
    await page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction('window.dezudodiStarted === true', {timeout: 120000, polling: 50});
    // Two repaints: the game has drawn its first frame.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const seconds = (Date.now() - started) / 1000;
    let bytes = 0;
    const before = [];
    for (const [id, size] of arrived) {
      bytes += size;
      before.push(path.basename(new URL(urls.get(id)).pathname) || '/');
    }
    const menu = await canvasPixels(page);
    assert.ok(countIn(menu, kTitle, titleYellow) > 2000, 'no menu drawn');
    assert.ok(!before.some((name) => /\.(mp3|wav)$/.test(name)), `sounds came before the menu: ${before}`);
    console.log(`the menu after ${seconds.toFixed(1)} s, ${bytes} bytes arrived (${before.join(', ')}); ` +
        `budget ${Math.round(kByteBudget)} bytes for ${kGoalSeconds} s`);
    assert.ok(bytes <= kByteBudget, `${bytes} bytes before the menu; the line carries ${Math.round(kByteBudget)}`);

    // The menu's music is the first sound asked for, and comes next.
    await page.waitForFunction(() => Module.FS.analyzePath('/dezudodi/sounds/slick.mp3').exists,
        {timeout: 120000, polling: 100});
    console.log(`the menu's music after ${((Date.now() - started) / 1000).toFixed(1)} s`);
    const sounds = Array.from(urls.values()).filter((url) => /\.(mp3|wav)$/.test(url));
    assert.ok(sounds[0].endsWith('sounds/slick.mp3'), `the first sound fetched was ${sounds[0]}`);
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

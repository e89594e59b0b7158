// The browser build in headless Chromium, played like a player would: the page
// loads and the menu draws; a click on "play game" starts a game; Escape and a
// click reach name entry; a typed name and Return put it in the table, which is
// still there after the page is loaded again.
//
//   node page_test.js SITE_FOLDER [SHOTS_FOLDER]
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {serve, launch, canvasPixels, countIn, colours, differing, pagePoint, sleep} = require('./browser');

const site = path.resolve(process.argv[2]);
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;

// Window pixels of the 640x480 picture (y down).
const kTitle = [90, 10, 550, 100];          // the title picture
const kHud = [0, 412, 130, 478];            // "civvies", "krasnyks", "level" at the lower left
const kPlayGame = [320, 360];               // "play game" on the menu
const kUsCampaign = [160, 290];             // "US campaign"
const kMiddle = [320, 240];
const light = (r, g, b) => Math.min(r, g, b) > 200;
const titleYellow = (r, g, b) => r > 200 && g > 120 && b < 120;

// One row of "scores.dat": name (15 bytes), level, wave, 3 pad, score (int32 LE), side, 3 pad.
function tableOf(rows) {
  const bytes = Buffer.alloc(28 * 10);
  rows.forEach((row, i) => {
    bytes.write(row.name, 28 * i, 14, 'latin1');
    bytes[28 * i + 15] = row.level;
    bytes[28 * i + 16] = row.wave;
    bytes.writeInt32LE(row.score, 28 * i + 20);
    bytes[28 * i + 24] = row.side;
  });
  return bytes;
}
function namesIn(bytes) {
  const names = [];
  for (let i = 0; i < 10; ++i) names.push(bytes.subarray(28 * i, 28 * i + 15).toString('latin1').replace(/\0.*$/s, ''));
  return names;
}

async function keep(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, name + '.png')});
}

async function open(browser, url) {
  const page = await browser.newPage();
  // Room for the picture at twice its size: the mouse must work in the scaled picture.
  await page.setViewport({width: 1400, height: 1250});
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(url);
  await page.waitForFunction('window.dezudodiStarted === true', {timeout: 60000});
  await sleep(1500);  // the first frames
  assert.deepStrictEqual(problems, [], 'the page reported errors');
  return page;
}

async function click(page, [x, y]) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.move(px, py);
  await sleep(100);
  await page.mouse.down();
  await sleep(100);
  await page.mouse.up();
  await sleep(200);
}

// A key held across a few frames, as a person presses it: the game reads the keys
// once a frame, and a press released within the same frame goes unseen.
async function press(page, key) {
  await page.keyboard.down(key);
  await sleep(100);
  await page.keyboard.up(key);
  await sleep(100);
}

async function savedTable(page) {
  return page.evaluate(() => Array.from(Module.FS.readFile('/dezudodi/scores.dat')));
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launch();
  try {
    // A table any result makes, put in the browser's storage as the game keeps it;
    // the game is held first, or closing the page (quitting it) would save its own.
    let page = await open(chromium.browser, url);
    await page.evaluate(() => Module.pauseMainLoop());
    const low = [];
    for (let i = 0; i < 10; ++i) low.push({name: 'old' + i, level: 1, wave: 1, score: -1000 - i, side: 2});
    await page.evaluate((bytes) => new Promise((resolve) => {
      Module.FS.writeFile('/saved/scores.dat', new Uint8Array(bytes));
      Module.FS.syncfs(false, resolve);
    }), Array.from(tableOf(low)));
    await page.close();

    page = await open(chromium.browser, url);
    assert.strictEqual(await page.title(), 'dezudodi!');
    const shown = await (await page.$('#canvas')).boundingBox();
    assert.deepStrictEqual([shown.width, shown.height], [1280, 960], 'the picture is not scaled up twice');
    assert.deepStrictEqual(namesIn(Buffer.from(await savedTable(page))), low.map((row) => row.name),
        'the stored table was not brought back');
    const [restX, restY] = await pagePoint(page, 600, 470);
    await page.mouse.move(restX, restY);
    await sleep(300);
    const menu = await canvasPixels(page);
    await keep(page, 'web-menu');
    assert.ok(colours(menu) > 40, `the menu has only ${colours(menu)} colours`);
    assert.ok(countIn(menu, kTitle, titleYellow) > 2000, 'no title picture at the top');
    assert.ok(countIn(menu, [0, 380, 640, 480], titleYellow) < 200, 'title colours where the menu text is');

    // Play: the HUD appears.
    await click(page, kUsCampaign);
    await click(page, kPlayGame);
    await page.mouse.move(...await pagePoint(page, ...kMiddle));
    await sleep(2500);
    const game = await canvasPixels(page);
    await keep(page, 'web-game');
    assert.ok(countIn(game, kHud, light) > 100, 'no HUD text at the lower left');
    assert.ok(countIn(menu, kHud, light) < 20, 'the menu had light text where the HUD goes');
    assert.ok(differing(menu, game) > 640 * 480 / 2, 'the game looks like the menu');
    // The game's music: decoded by the browser and started (sound came with the click).
    await page.waitForFunction('(Module.dezudodiTracksStarted || 0) >= 1', {timeout: 20000});

    // Give up: "game over", then a click leads to name entry.
    await press(page, 'Escape');
    await sleep(1500);
    await click(page, kMiddle);
    await sleep(1000);
    const entry = await canvasPixels(page);
    await keep(page, 'web-name-entry');
    assert.ok(differing(game, entry) > 640 * 480 / 2, 'no name entry screen');

    for (const letter of 'webber') await press(page, letter);
    await press(page, 'Enter');
    await sleep(1000);
    const table = await canvasPixels(page);
    await keep(page, 'web-high-scores');
    assert.ok(differing(entry, table) > 1000, 'the table did not show');
    await page.waitForFunction('(Module.dezudodiSaves || 0) >= 1', {timeout: 10000});
    const names = namesIn(Buffer.from(await savedTable(page)));
    assert.strictEqual(names[0], 'webber', `the table holds ${names}`);
    await page.close();

    // Loaded again, the page still has the name at the top of the table.
    page = await open(chromium.browser, url);
    const again = namesIn(Buffer.from(await savedTable(page)));
    assert.strictEqual(again[0], 'webber', `after a reload the table holds ${again}`);
    assert.strictEqual(again[1], 'old0');
    await page.close();
    console.log('the page loads, plays, and keeps the table across a reload');
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

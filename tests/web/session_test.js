// The page around a session, in headless Chromium: the picture's size in common
// windows, a hidden tab pausing a game in play, the last replay downloaded, a
// reload keeping the running replay, a replay on the page stopping its catch-up at
// exactly the frame asked for, replay files dropped on the page (a damaged one
// refused with a message), the volume remembered, the keys left to the browser
// outside the picture and the game paused when the focus leaves it, and a browser
// that keeps nothing for the page.
//
//   node session_test.js SITE_FOLDER REPLAY [SHOTS_FOLDER]
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch, canvasPixels, countIn, differing, pagePoint, sleep, gameFile, replayTokens, openGame,
  tableFrom, keepTable} = require('./browser');

const site = path.resolve(process.argv[2]);
const replayFile = path.resolve(process.argv[3]);
const shots = process.argv[4] ? path.resolve(process.argv[4]) : null;

const kHud = [0, 412, 130, 478];
const kUsCampaign = [160, 290];
const kPlayGame = [320, 360];
const light = (r, g, b) => Math.min(r, g, b) > 200;
const kCatchUpTo = 333;  // frames; not a multiple of the page's catch-up batch

async function keep(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, name + '.png')});
}

async function click(page, spot) {
  await page.mouse.move(...await pagePoint(page, ...spot));
  await sleep(100);
  await page.mouse.down();
  await sleep(100);
  await page.mouse.up();
  await sleep(200);
}

async function startGame(page) {
  await click(page, kUsCampaign);
  await click(page, kPlayGame);
  await sleep(1500);
  assert.ok(countIn(await canvasPixels(page), kHud, light) > 100, 'no game started');
}

async function shownScale(page) {
  const box = await (await page.$('#canvas')).boundingBox();
  return [box.width / 640, box.height / 480];
}

// A file dropped on the page, as the browser hands it over.
async function drop(page, text) {
  await page.evaluate((content) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([content], 'dropped.replay'));
    document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, text);
  await sleep(500);
}

async function messageShown(page) {
  return page.evaluate(() => {
    const message = document.getElementById('message');
    return message.hidden ? null : message.textContent;
  });
}

async function main() {
  const server = await serve(site, {'/golden.replay': replayFile});
  const url = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launch();
  const problems = [];
  try {
    // The picture in common windows: 2x where it fits, 1.5x (three of the game's own
    // pixels to one) where 2x does not, the help beside it.
    const page = await openGame(chromium.browser, url, {width: 1920, height: 1080}, problems);
    assert.deepStrictEqual(await shownScale(page), [2, 2], 'not 2x in a 1920x1080 window');
    await page.setViewport({width: 1920, height: 960});
    await sleep(300);
    assert.deepStrictEqual(await shownScale(page), [1.5, 1.5], 'not 1.5x in a 1920x960 window');
    const help = await (await page.$('#help')).boundingBox();
    const picture = await (await page.$('#canvas')).boundingBox();
    assert.ok(help && help.x + help.width <= picture.x, 'the help is not beside the picture');
    await keep(page, 'session-1920x960');

    // A hidden tab pauses the game in play, through the Pause key, once.
    await startGame(page);
    const other = await chromium.browser.newPage();
    await other.bringToFront();
    await sleep(500);
    await page.bringToFront();
    await sleep(1500);
    const still = await canvasPixels(page);
    await sleep(700);
    assert.ok(differing(still, await canvasPixels(page)) < 200, 'the game went on after the tab came back');
    await keep(page, 'session-paused');
    await other.close();
    await sleep(1200);  // the running replay reaches the file at least once a second
    const before = await gameFile(page, 'last.replay');
    const pauses = replayTokens(before).filter((token) => token === 'k19+');
    assert.strictEqual(pauses.length, 1, `the replay holds ${pauses.length} presses of Pause`);

    // The page's volume buttons step the music as F5 does, and the browser keeps the
    // level; the game's own keys go to the game only while its picture has the focus.
    await page.click('button[data-key="286"]');
    await sleep(200);
    await page.click('button[data-key="286"]');
    await sleep(200);
    await page.evaluate(() => {
      window.keptByPage = [];
      window.addEventListener('keydown', (event) => window.keptByPage.push(event.defaultPrevented));
    });
    await page.focus('#download');
    await page.keyboard.press('F5');
    await page.focus('#canvas');
    await page.keyboard.press('F5');
    assert.deepStrictEqual(await page.evaluate(() => window.keptByPage), [false, true],
        'F5 was taken from the browser outside the picture, or not given to the game in it');
    await sleep(1200);
    assert.ok(/music-volume 7/.test(await gameFile(page, 'settings')), 'the music was not turned down three steps');

    // The last replay, downloaded as far as it is written.
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'dezudodi-downloads-'));
    try {
      const browserSession = await chromium.browser.target().createCDPSession();
      await browserSession.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
      await page.click('#download');
      const file = path.join(downloads, 'dezudodi-last.replay');
      for (let waited = 0; waited < 50 && !fs.existsSync(file); ++waited) await sleep(100);
      const downloaded = fs.readFileSync(file, 'latin1');
      assert.ok(downloaded.startsWith('dezudodi-replay 2\nseed 1\n') && downloaded.length > 1000,
          'the downloaded replay is not the running one');
    } finally {
      fs.rmSync(downloads, {recursive: true, force: true});
    }

    // The running replay outlives a reload: it comes back as the previous one, whole
    // up to where it was a moment before.
    await page.reload();
    await page.waitForFunction('window.dezudodiStarted === true', {timeout: 60000});
    await sleep(500);
    const previous = await gameFile(page, 'previous.replay');
    assert.ok(previous && previous.startsWith(before), 'the replay of the reloaded session was lost');
    assert.ok(/music-volume 7/.test(await gameFile(page, 'settings')), 'the volume was forgotten');

    // Dropped files: a damaged one is refused with a message and the game plays on;
    // a good one plays, and the player's table stays the player's.
    await drop(page, 'dezudodi-replay 2\nseed 1\nscores zz\n');
    const refusal = await messageShown(page);
    assert.ok(refusal && /no replay/.test(refusal), `no message for a damaged replay: ${refusal}`);
    await keep(page, 'session-refused');
    // The player's own table, unlike the one the replay starts from.
    await keepTable(page, tableFrom(-1000));
    await page.reload();
    await page.waitForFunction('window.dezudodiStarted === true', {timeout: 60000});
    await sleep(1000);
    await startGame(page);
    const table = await gameFile(page, 'scores.dat');
    assert.strictEqual(table && table.slice(0, 3), 'low', 'the player\'s own table did not load');
    await drop(page, fs.readFileSync(replayFile, 'latin1'));
    await page.waitForFunction(() => document.getElementById('start').hidden, {timeout: 2000});
    await sleep(3000);
    assert.ok(countIn(await canvasPixels(page), kHud, light) > 100, 'the dropped replay did not play');
    // The replay plays its own table (it may enter names of its own); the browser
    // keeps the player's, and a tab closed or reloaded mid-replay comes back to it.
    await page.reload();
    await page.waitForFunction('window.dezudodiStarted === true', {timeout: 60000});
    assert.strictEqual(await gameFile(page, 'scores.dat'), table, 'the replay changed the player\'s table');
    await page.close();

    // ?replay=...&from=N catches up to frame N exactly, then plays a frame a repaint.
    const watching = await chromium.browser.newPage();
    const said = [];
    const caughtUp = new Promise((resolve) => watching.on('console', (message) => {
      said.push(message.text());
      if (message.text().startsWith('replay: caught up')) resolve();
    }));
    await watching.goto(`${url}?replay=/golden.replay&from=${kCatchUpTo}`);
    await Promise.race([caughtUp, sleep(30000)]);
    assert.ok(said.includes(`replay: caught up at frame ${kCatchUpTo}`), `the catch-up said ${said.join(' | ')}`);
    await watching.close();

    // No storage for the page: said once, and the game plays on.
    const noStorage = () => {
      indexedDB.open = () => {
        throw new DOMException('no storage in this window', 'QuotaExceededError');
      };
    };
    const bare = await openGame(chromium.browser, url, {width: 1400, height: 1100}, problems, noStorage);
    const warning = await messageShown(bare);
    assert.ok(warning && /keeps nothing/.test(warning), `no word of the missing storage: ${warning}`);
    await bare.click('#message');
    await startGame(bare);

    // The focus leaving the picture for the page takes the keyboard from the game: a
    // held key goes up, and the game pauses.
    await bare.keyboard.down('ArrowRight');
    await sleep(500);
    await bare.focus('#download');
    await sleep(300);
    await bare.keyboard.up('ArrowRight');
    await sleep(1200);  // the running replay's saves fail meanwhile
    const tokens = replayTokens(await gameFile(bare, 'last.replay'));
    const walked = tokens.indexOf('k275+');
    assert.ok(walked >= 0 && tokens.indexOf('k275-', walked) > walked, 'the held key stayed down');
    assert.ok(tokens.indexOf('k19+', walked) > walked, 'the game did not pause');
    assert.strictEqual(await messageShown(bare), null, 'the missing storage was said more than once');
    await bare.close();

    assert.deepStrictEqual(problems, [], 'the page reported errors');
    console.log('the picture fills the window, a hidden tab pauses, replays outlive reloads and drops play');
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

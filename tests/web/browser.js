// What the page test and the benchmark share: a static server for the web folder,
// headless Chromium through puppeteer-core, and a look at the page's pixels.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const repo = path.resolve(__dirname, '..', '..');
const puppeteer = require(path.join(repo, 'tools', 'web', 'node_modules', 'puppeteer-core'));

const kChromium = '/usr/bin/chromium';
const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.replay': 'text/plain',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.mp3': 'audio/mpeg',
  '.wav': 'audio/wav',
};

// Serves `folder` (and `extra`, a map of URL path to file) on a free local port.
function serve(folder, extra = {}) {
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = extra[urlPath] || path.join(folder, path.normalize(urlPath === '/' ? '/index.html' : urlPath));
    if (!extra[urlPath] && !file.startsWith(folder)) {
      response.writeHead(403);
      response.end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Headless Chromium with a profile of its own, removed again by close().
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dezudodi-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-gpu', '--disable-quic',
      '--window-size=1000,800'],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// The canvas as the player sees it, as 640x480 RGBA pixels (the page may show it
// scaled up; every game pixel is then sampled once).
async function canvasPixels(page) {
  const box = await (await page.$('#canvas')).boundingBox();
  const png = await page.screenshot({clip: box, encoding: 'base64'});
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = 640;
    canvas.height = 480;
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(image, 0, 0, 640, 480);
    return Array.from(context.getImageData(0, 0, 640, 480).data);
  }, png);
}

// Helpers over those pixels: count those in a box passing a test, and the number
// of distinct colours.
function countIn(pixels, [x0, y0, x1, y1], test) {
  let count = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const at = 4 * (y * 640 + x);
      if (test(pixels[at], pixels[at + 1], pixels[at + 2])) ++count;
    }
  return count;
}
function colours(pixels) {
  const seen = new Set();
  for (let at = 0; at < pixels.length; at += 4) seen.add((pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2]);
  return seen.size;
}
function differing(a, b) {
  let count = 0;
  for (let at = 0; at < a.length; at += 4)
    if (a[at] !== b[at] || a[at + 1] !== b[at + 1] || a[at + 2] !== b[at + 2]) ++count;
  return count;
}

// The page point of a spot of the game's picture, given in 640x480 window pixels.
async function pagePoint(page, x, y) {
  const box = await (await page.$('#canvas')).boundingBox();
  return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Fingers on the touch screen, through the browser's own touch input: `points` are
// page points [x, y] with their finger numbers, all those down after this change.
async function touches(page, type, points) {
  if (!page.dezudodiTouch) page.dezudodiTouch = await page.target().createCDPSession();
  await page.dezudodiTouch.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y, id]) => ({x, y, id})),
  });
}

// A finger held on a page point for `ms`, as a tap or a press.
async function hold(page, [x, y], ms) {
  await touches(page, 'touchStart', [[x, y, 1]]);
  await sleep(ms);
  await touches(page, 'touchEnd', []);
  await sleep(150);
}

// The middle of an element on the page.
async function centreOf(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// The game's files, as the page holds them now.
async function gameFile(page, name) {
  return page.evaluate((path) => {
    try {
      return new TextDecoder('latin1').decode(Module.FS.readFile(path));
    } catch (missing) {
      return null;
    }
  }, '/dezudodi/' + name);
}

// The input tokens of a replay's frames (k19+, b3+, m120,88...), in order.
function replayTokens(text) {
  const tokens = [];
  for (const line of text.split('\n').slice(3)) {
    if (line.startsWith('end') || line.startsWith('*')) continue;
    for (const token of line.split(' ').slice(1)) tokens.push(token);
  }
  return tokens;
}

// A page of the game in a new tab at `viewport`, its errors gathered in `problems`,
// `before` run in it ahead of the page's own scripts; back once the game has
// started and settled for `settle` ms.
async function openGame(browser, url, viewport, problems, before = null, settle = 1000) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => problems.push(String(error)));
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  await page.waitForFunction('window.dezudodiStarted === true', {timeout: 60000});
  await sleep(settle);
  return page;
}

// A high-score table as the game keeps it: ten rows named "low" of the US campaign,
// the first at `points`, each below one point less.
function tableFrom(points) {
  const bytes = Buffer.alloc(28 * 10);
  for (let i = 0; i < 10; ++i) {
    bytes.write('low', 28 * i, 'latin1');
    bytes[28 * i + 15] = 1;
    bytes[28 * i + 16] = 1;
    bytes.writeInt32LE(points - i, 28 * i + 20);
    bytes[28 * i + 24] = 2;
  }
  return Array.from(bytes);
}

// Puts `table` (bytes) where the browser keeps the player's table, for the page's next load.
async function keepTable(page, table) {
  await page.evaluate(() => Module.pauseMainLoop());
  await page.evaluate((bytes) => new Promise((resolve) => {
    Module.FS.writeFile('/saved/scores.dat', new Uint8Array(bytes));
    Module.FS.syncfs(false, resolve);
  }), table);
}

// Plays a replay the page recorded with `runner` (the desktop's dezudodi-sim, or this
// build's under node); its first line, which says whether it played the same.
function playBack(runner, recorded) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'dezudodi-replay-'));
  try {
    const file = path.join(scratch, 'page.replay');
    fs.writeFileSync(file, recorded, 'latin1');
    try {
      return execFileSync(runner, ['play', file], {encoding: 'utf8'});
    } catch (failed) {
      return String(failed.stdout);
    }
  } finally {
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

module.exports = {
  repo, serve, launch, canvasPixels, countIn, colours, differing, pagePoint, sleep, touches, hold, centreOf,
  gameFile, replayTokens, openGame, tableFrom, keepTable, playBack,
};

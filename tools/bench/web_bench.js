// The browser build's frame rate in headless Chromium, against an empty WebGL page
// in the same run (a page that only clears its canvas each frame): on the menu, and
// in a busy late game (a golden replay played on the page from late in it). Prints
// figures, never a pass or a fail.
//
//   node web_bench.js SITE_FOLDER
'use strict';
const path = require('path');
const {repo, serve, launch, sleep} = require(path.join(__dirname, '..', '..', 'tests', 'web', 'browser.js'));

const kSeconds = 4;          // per sample
const kRounds = 5;           // samples per page, taken in turn so a busy machine hits all alike
const kReplay = path.join(repo, 'tests', 'replays', 'autopilot-26.replay');
const kLateFrame = 4300;     // of its 5627 frames: level 2, a crowd on the field, and frames to spare

const kEmptyPage = `<!doctype html><html><body style="margin:0;background:#111">
<canvas id="canvas" width="640" height="480"></canvas><script>
  const gl = document.getElementById('canvas').getContext('webgl');
  function frame() { gl.clearColor(0.1, 0.1, 0.1, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); }
  requestAnimationFrame(frame);
  window.dezudodiStarted = true;
</script></body></html>`;

// Over `seconds`: the frames the browser showed per second (counted by its own
// frame callback), and the milliseconds the game's frame function took on average
// (the emscripten main loop's hooks; absent on the empty page).
function sample(page, seconds) {
  return page.evaluate((seconds) => new Promise((resolve) => {
    let frames = 0;
    let work = 0;
    let calls = 0;
    let began = 0;
    if (window.Module) {
      Module.preMainLoop = () => { began = performance.now(); };
      Module.postMainLoop = () => { work += performance.now() - began; ++calls; };
    }
    const start = performance.now();
    function count() {
      ++frames;
      const elapsed = performance.now() - start;
      if (elapsed < seconds * 1000) requestAnimationFrame(count);
      else resolve({fps: frames * 1000 / elapsed, ms: calls ? work / calls : 0});
    }
    requestAnimationFrame(count);
  }), seconds);
}

// A page opened and made ready: `ready` begins the console line after which to
// measure (a replay's catching up).
async function open(browser, url, settleMs, ready = null) {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 800});
  let isReady = ready === null;
  page.on('console', (message) => { if (ready !== null && message.text().startsWith(ready)) isReady = true; });
  await page.goto(url);
  await page.waitForFunction('window.dezudodiStarted === true', {timeout: 60000});
  while (!isReady) await sleep(200);
  await sleep(settleMs);
  return page;
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const site = path.resolve(process.argv[2]);
  const fs = require('fs');
  const emptyFile = path.join(require('os').tmpdir(), `dezudodi-empty-${process.pid}.html`);
  fs.writeFileSync(emptyFile, kEmptyPage);
  const server = await serve(site, {'/empty.html': emptyFile, '/bench.replay': kReplay});
  const base = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launch();
  try {
    // All three pages stay open; only the front one is drawn.
    const pages = {
      empty: await open(chromium.browser, base + 'empty.html', 1000),
      menu: await open(chromium.browser, base, 2000),
      late: await open(chromium.browser, `${base}?replay=bench.replay&from=${kLateFrame}`, 500, 'replay: caught up'),
    };
    const results = {empty: [], menu: [], late: []};
    for (let round = 0; round < kRounds; ++round)
      for (const name of Object.keys(pages)) {
        await pages[name].bringToFront();
        results[name].push(await sample(pages[name], kSeconds));
      }
    const fps = (name) => median(results[name].map((r) => r.fps));
    const ms = (name) => median(results[name].map((r) => r.ms));
    const empty = fps('empty');
    console.log(`Headless Chromium (SwiftShader WebGL), median of ${kRounds} samples of ${kSeconds} s taken in turn:`);
    console.log(`  empty WebGL page   ${empty.toFixed(1)} frames/s`);
    console.log(`  the menu           ${fps('menu').toFixed(1)} frames/s  ${(fps('menu') / empty).toFixed(2)}x the empty page;` +
        ` the game's frame ${ms('menu').toFixed(2)} ms`);
    console.log(`  a busy late game   ${fps('late').toFixed(1)} frames/s  ${(fps('late') / empty).toFixed(2)}x the empty page;` +
        ` the game's frame ${ms('late').toFixed(2)} ms (autopilot-26 from frame ${kLateFrame})`);
  } finally {
    await chromium.close();
    server.close();
    fs.rmSync(emptyFile, {force: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

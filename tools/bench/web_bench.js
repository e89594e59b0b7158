// The browser build's frame rate in headless Chromium, against an empty WebGL page
// in the same run (a page that only clears its canvas each frame): on the menu, and
// in a busy late game (a golden replay played on the page from late in it). Prints
// figures, never a pass or a fail.
//
//   node web_bench.js SITE_FOLDER
'use strict';
const path = require('path');
const {repo, serve, launch, sleep} = require(path.join(__dirname, '..', '..', 'tests', 'web', 'browser.js'));

const kSeconds = 8;          // measured per page
const kReplay = path.join(repo, 'tests', 'replays', 'autopilot-26.replay');
const kLateFrame = 4800;     // of its 5627 frames: level 2, a crowd on the field

const kEmptyPage = `<!doctype html><html><body style="margin:0;background:#111">
<canvas id="canvas" width="640" height="480"></canvas><script>
  const gl = document.getElementById('canvas').getContext('webgl');
  function frame() { gl.clearColor(0.1, 0.1, 0.1, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); }
  requestAnimationFrame(frame);
  window.dezudodiStarted = true;
</script></body></html>`;

// Frames the browser showed per second, counted by its own frame callback.
function framesPerSecond(page, seconds) {
  return page.evaluate((seconds) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    function count() {
      ++frames;
      const elapsed = performance.now() - start;
      if (elapsed < seconds * 1000) requestAnimationFrame(count);
      else resolve(frames * 1000 / elapsed);
    }
    requestAnimationFrame(count);
  }), seconds);
}

// `ready`: the console line after which to measure (a replay's catching up).
async function measure(browser, url, settleMs, ready = null) {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 800});
  let isReady = ready === null;
  page.on('console', (message) => { if (message.text() === ready) isReady = true; });
  await page.goto(url);
  await page.waitForFunction('window.dezudodiStarted === true', {timeout: 60000});
  while (!isReady) await sleep(200);
  await sleep(settleMs);
  const rate = await framesPerSecond(page, kSeconds);
  await page.close();
  return rate;
}

async function main() {
  const site = path.resolve(process.argv[2]);
  const fs = require('fs');
  const emptyFile = path.join(require('os').tmpdir(), `dezudodi-empty-${process.pid}.html`);
  fs.writeFileSync(emptyFile, kEmptyPage);
  const server = await serve(site, {'/empty.html': emptyFile, '/bench.replay': kReplay});
  const base = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launch();
  try {
    const empty = await measure(chromium.browser, base + 'empty.html', 1000);
    const menu = await measure(chromium.browser, base, 2000);
    const late = await measure(chromium.browser, `${base}?replay=bench.replay&from=${kLateFrame}`, 500,
        'replay: caught up');
    console.log('Frames per second in headless Chromium (SwiftShader WebGL), ' + kSeconds + ' s each:');
    console.log(`  empty WebGL page     ${empty.toFixed(1)}`);
    console.log(`  the menu             ${menu.toFixed(1)}   (${(menu / empty).toFixed(2)}x the empty page)`);
    console.log(`  a busy late game     ${late.toFixed(1)}   (${(late / empty).toFixed(2)}x; autopilot-26 from frame ${kLateFrame})`);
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

// The browser build played with a gamepad in the browser's "standard" layout, the
// Gamepad API scripted in the page: the south button chooses "play game", the left
// stick walks, a trigger shoots, start pauses, the pad unplugged in play pauses the
// game, back gives up and leaves the table, and the south button chooses "quit".
// The game's own replay shows what the pad stood for, and plays back the same on the
// desktop's runner.
//
//   node pad_test.js SITE_FOLDER FALLBACK_RUNNER
// The replay goes to the desktop's runner named by DEZUDODI_DESKTOP_RUNNER when it
// is built, else to FALLBACK_RUNNER (this build's, under node).
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {serve, launch, canvasPixels, countIn, pagePoint, sleep, gameFile, replayTokens, openGame, tableFrom,
  keepTable, playBack} = require('./browser');

const site = path.resolve(process.argv[2]);
const desktopRunner = process.env.DEZUDODI_DESKTOP_RUNNER;
const runner = desktopRunner && fs.existsSync(desktopRunner) ? desktopRunner : process.argv[3];

// Window pixels of the 640x480 picture (y down).
const kHud = [0, 412, 130, 478];
const kPlayGame = [320, 360];
const kQuit = [320, 400];
const light = (r, g, b) => Math.min(r, g, b) > 200;
// The standard layout's numbers.
const kSouth = 0;
const kRightTrigger = 7;
const kBack = 8;
const kStart = 9;
const kLeftStickX = 0;
// What the game's replay holds for the keys and buttons the pad stands for.
const kRightArrowDown = 'k275+';
const kPauseDown = 'k19+';
const kEscapeDown = 'k27+';

// A pad of the standard layout that the page's navigator.getGamepads reports while
// it is plugged in; the test moves its controls through window.scriptedPad.
function scriptPad() {
  const pad = {
    index: 0, id: 'scripted standard pad', connected: true, mapping: 'standard', timestamp: 0,
    buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
    axes: [0, 0, 0, 0],
  };
  window.scriptedPad = pad;
  window.scriptedPadPlugged = true;
  Object.defineProperty(navigator, 'getGamepads', {
    configurable: true,
    value: () => [window.scriptedPadPlugged ? pad : null, null, null, null],
  });
}

async function setButton(page, button, down) {
  await page.evaluate((b, d) => {
    window.scriptedPad.buttons[b] = {pressed: d, touched: d, value: d ? 1 : 0};
  }, button, down);
}

async function press(page, button, ms = 150) {
  await setButton(page, button, true);
  await sleep(ms);
  await setButton(page, button, false);
  await sleep(200);
}

async function setAxis(page, axis, value) {
  await page.evaluate((a, v) => {
    window.scriptedPad.axes[a] = v;
  }, axis, value);
}

async function plug(page, plugged) {
  await page.evaluate((p) => {
    window.scriptedPadPlugged = p;
  }, plugged);
  await sleep(300);
}

function openPage(browser, url, problems) {
  return openGame(browser, url, {width: 1000, height: 800}, problems, scriptPad, 1500);
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launch();
  try {
    // A table no result enters, so a given-up game goes straight to the table.
    const problems = [];
    let page = await openPage(chromium.browser, url, problems);
    await keepTable(page, tableFrom(1000000));
    await page.close();
    page = await openPage(chromium.browser, url, problems);

    // The mouse only places the reticule; the pad's south button clicks.
    await page.mouse.move(...await pagePoint(page, ...kPlayGame));
    await sleep(200);
    await press(page, kSouth);
    await sleep(2000);
    assert.ok(countIn(await canvasPixels(page), kHud, light) > 100, 'the south button started no game');

    // Walk right on the stick, then shoot with the trigger.
    await setAxis(page, kLeftStickX, 1);
    await sleep(1000);
    await setAxis(page, kLeftStickX, 0);
    await sleep(200);
    await page.evaluate((b) => {
      window.scriptedPad.buttons[b] = {pressed: true, touched: true, value: 1};
    }, kRightTrigger);
    await sleep(700);
    await setButton(page, kRightTrigger, false);
    await sleep(200);

    // Start pauses and goes on; the pad unplugged in play pauses the game; plugged
    // in again, start goes on and back gives up.
    await press(page, kStart);
    await sleep(300);
    await press(page, kStart);
    await plug(page, false);
    await plug(page, true);
    await press(page, kStart);
    await press(page, kBack);
    await sleep(1500);
    await press(page, kSouth);  // past "game over" to the table
    await sleep(1000);
    await press(page, kBack);  // the table, back to the menu
    await sleep(1000);
    await page.mouse.move(...await pagePoint(page, ...kQuit));
    await sleep(200);
    await press(page, kSouth);
    await page.waitForSelector('#start:not([hidden])', {timeout: 5000});

    const recorded = await gameFile(page, 'last.replay');
    const tokens = replayTokens(recorded);
    for (const [token, what] of [[kRightArrowDown, 'a walk on the stick'], ['b3+', 'a shot on the trigger'],
      ['b1+', 'a click of the south button'], [kEscapeDown, 'a give-up on back']]) {
      assert.ok(tokens.includes(token), `the replay holds no ${what} (${token})`);
    }
    // Start twice, the unplugging once, start again.
    const pauses = tokens.filter((token) => token === kPauseDown).length;
    assert.strictEqual(pauses, 4, `the replay holds ${pauses} presses of Pause, not start, start, unplug, start`);
    const output = playBack(runner, recorded);
    assert.ok(/recorded: .*: the same/.test(output), `the runner played the pad's replay differently:\n${output}`);
    console.log(`${runner}: ${output.split('\n')[0]}`);
    assert.deepStrictEqual(problems, [], 'the page reported errors');
    console.log('a standard gamepad walks, shoots, pauses and gives up, and its game plays back the same');
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

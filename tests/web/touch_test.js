// The browser build on an emulated phone in landscape, played by touch alone: taps
// choose the menu's items, a finger walks, a second finger and the fire control
// shoot, the page's buttons pause and give up, its keyboard types the name. The
// game's own replay shows what it was given, and plays back the same on the
// desktop's runner. Then "quit" shows the start screen, and "play" starts a new
// session without loading the page again.
//
//   node touch_test.js SITE_FOLDER FALLBACK_RUNNER [SHOTS_FOLDER]
// The replay goes to the desktop's runner named by DEZUDODI_DESKTOP_RUNNER when it
// is built, else to FALLBACK_RUNNER (this build's, under node).
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {serve, launch, canvasPixels, countIn, differing, pagePoint, sleep, touches, hold, centreOf, gameFile,
  replayTokens, openGame, tableFrom, keepTable, playBack} = require('./browser');

const site = path.resolve(process.argv[2]);
const desktopRunner = process.env.DEZUDODI_DESKTOP_RUNNER;
const runner = desktopRunner && fs.existsSync(desktopRunner) ? desktopRunner : process.argv[3];
const shots = process.argv[4] ? path.resolve(process.argv[4]) : null;

const kPhone = {width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 1};
// Window pixels of the 640x480 picture (y down).
const kHud = [0, 412, 130, 478];
const kUsCampaign = [160, 290];
const kPlayGame = [320, 360];
const kQuit = [320, 400];
const kMiddle = [320, 240];
const light = (r, g, b) => Math.min(r, g, b) > 200;

async function keep(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, name + '.png')});
}

async function tap(page, spot) {
  await hold(page, await pagePoint(page, ...spot), 150);
  await sleep(150);
}

function openPhone(browser, url, problems) {
  return openGame(browser, url, kPhone, problems, null, 1500);
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launch();
  try {
    // A low table first, so a game with no points still enters a name.
    const problems = [];
    let page = await openPhone(chromium.browser, url, problems);
    await keepTable(page, tableFrom(-1000));  // any result enters it
    await page.close();
    page = await openPhone(chromium.browser, url, problems);

    // The phone's page: the touch controls and their help, the picture as tall as the screen.
    assert.ok(await page.evaluate(() => document.body.classList.contains('touch')), 'no touch controls');
    const shown = await (await page.$('#canvas')).boundingBox();
    assert.ok(shown.height >= 385, `the picture is ${shown.width}x${shown.height} on a 844x390 screen`);
    const fire = await (await page.$('#fire')).boundingBox();
    assert.ok(fire.x >= shown.x + shown.width - 1, 'the fire control covers the picture');
    // "help" shows the touch controls' help, and a tap on it folds it away again.
    await hold(page, await centreOf(page, '#touch-left .help-toggle'), 100);
    const help = await page.$('.touch-help');
    assert.ok(help && await help.boundingBox(), 'the help does not show the touch controls');
    assert.ok(await page.$eval('.mouse-help', (table) => table.offsetParent === null), 'the mouse help shows');
    await hold(page, await centreOf(page, '#help'), 100);
    assert.ok(!(await help.boundingBox()), 'the help did not fold away');
    const menu = await canvasPixels(page);
    await keep(page, 'touch-menu');

    // The reticule rests where "play game" is not: a tap must choose under the finger.
    await tap(page, kUsCampaign);
    await tap(page, kPlayGame);
    await sleep(2000);
    const game = await canvasPixels(page);
    await keep(page, 'touch-game');
    assert.ok(countIn(game, kHud, light) > 100, 'a tap on "play game" started no game');
    assert.ok(differing(menu, game) > 640 * 480 / 2, 'the game looks like the menu');

    // Walk right; then walk left while a second finger shoots; then stand and shoot
    // with the fire control, a finger aiming.
    await hold(page, await pagePoint(page, 600, 240), 1200);
    const [leftX, leftY] = await pagePoint(page, 60, 240);
    const [aimX, aimY] = await pagePoint(page, 500, 100);
    await touches(page, 'touchStart', [[leftX, leftY, 1]]);
    await sleep(300);
    await touches(page, 'touchStart', [[leftX, leftY, 1], [aimX, aimY, 2]]);
    await sleep(800);
    await touches(page, 'touchEnd', [[leftX, leftY, 1]]);
    await sleep(100);
    await touches(page, 'touchEnd', []);
    await sleep(200);
    const [fireX, fireY] = await centreOf(page, '#fire');
    await touches(page, 'touchStart', [[fireX, fireY, 3]]);
    await sleep(200);
    await touches(page, 'touchStart', [[fireX, fireY, 3], [aimX, aimY, 4]]);
    await sleep(700);
    await touches(page, 'touchEnd', [[fireX, fireY, 3]]);
    await sleep(100);
    await touches(page, 'touchEnd', []);
    await keep(page, 'touch-shooting');

    // Pause and go on, give up, and type a name on the screen's keyboard.
    await hold(page, await centreOf(page, 'button[data-key="19"]'), 150);
    await sleep(500);
    await hold(page, await centreOf(page, 'button[data-key="19"]'), 150);
    await hold(page, await centreOf(page, 'button[data-key="27"]'), 150);
    await sleep(1500);
    await tap(page, kMiddle);
    await sleep(800);
    await hold(page, await centreOf(page, '#type'), 100);
    await page.keyboard.type('thumbs', {delay: 50});
    await page.keyboard.press('Enter');
    await sleep(2500);
    await keep(page, 'touch-high-scores');
    await page.waitForFunction('(Module.dezudodiSaves || 0) >= 1', {timeout: 10000});
    const table = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/dezudodi/scores.dat'))));
    assert.strictEqual(table.subarray(0, 6).toString('latin1'), 'thumbs', 'the typed name is not at the top');

    // Back to the menu and quit: the start screen.
    await tap(page, kMiddle);
    await sleep(800);
    await tap(page, kQuit);
    await page.waitForSelector('#start:not([hidden])', {timeout: 5000});
    await keep(page, 'touch-start-screen');

    // The game's own replay holds what the fingers stood for, and the desktop's runner
    // plays it to the same end.
    const recorded = await gameFile(page, 'last.replay');
    const tokens = replayTokens(recorded);
    for (const [token, what] of [['b1+', 'a walk'], ['b3+', 'a shot'], ['k19+', 'a pause'], ['k27+', 'a give-up'],
      ['k116+', 'the typed name'], ['k13+', 'the name entered']]) {
      assert.ok(tokens.includes(token), `the replay holds no ${what} (${token})`);
    }
    assert.ok(tokens.indexOf('b3+') > tokens.indexOf('b1+'), 'the shots came before the walk');
    assert.ok(tokens.some((token) => /^m\d+,\d+$/.test(token)), 'the replay holds no pointer moves');
    const output = playBack(runner, recorded);
    assert.ok(/recorded: .*: the same/.test(output), `the runner played the touch replay differently:\n${output}`);
    console.log(`${runner}: ${output.split('\n')[0]}`);

    // "play": a new session on the same page; the finished one is kept as the previous replay.
    await hold(page, await centreOf(page, '#play'), 100);
    await sleep(2000);
    assert.ok(await page.$('#start[hidden]'), 'the start screen stayed');
    const again = await canvasPixels(page);
    assert.ok(differing(again, menu) < 640 * 480 / 4, 'no menu after "play"');
    assert.strictEqual(await gameFile(page, 'previous.replay'), recorded, 'the finished replay was not kept');
    await tap(page, kUsCampaign);
    await tap(page, kPlayGame);
    await sleep(1500);
    assert.ok(countIn(await canvasPixels(page), kHud, light) > 100, 'the second session started no game');
    assert.deepStrictEqual(problems, [], 'the page reported errors');
    console.log('a phone plays by touch alone, and plays again after quitting');
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

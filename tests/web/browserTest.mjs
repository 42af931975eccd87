// The web build played by script in headless Chromium, checked against the desktop build.
//
// The headless desktop driver runs the same road first: it draws the screens the browser is
// compared with and says where every text is (print texts) and where the bodies stand
// (print bodies), so the browser is tapped at the same canvas points. Then, in the browser:
// the main menu is compared with the desktop's; Play, Quick play, two teams and Play start a
// match; a player is launched at the ball and the ball is found again elsewhere; a setting
// chosen before a reload is still chosen after it. Every screenshot is kept in the output
// folder; a failure says what it saw.
//
// Usage: node tests/web/browserTest.mjs --site build-web/site --desktop build/korvalo --out DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Browser, compare, readPng, serve, sleep } from './browser.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
const site = path.resolve(args.site || 'build-web/site');
const desktop = path.resolve(args.desktop || 'build/korvalo');
const out = path.resolve(args.out || 'build-web/browser-test');
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });

// The main menu may differ from the desktop's only by how the two renderers smooth edges
// and scale images; a missing font, image or layout change moves far more than this.
const kMenuMeanLimit = 6;         // mean channel difference, 0..255
const kMenuDifferingLimit = 0.03; // share of pixels off by more than 48 in a channel
const kKickoffMeanLimit = 10;
const kBallMoved = 40;            // canvas units from the kick-off spot, two of its radii

class Failure extends Error {}
function check(ok, message) { if (!ok) throw new Failure(message); }

// ---- the desktop driver --------------------------------------------------------------

function runDesktop(name, lines) {
  const script = path.join(out, `desktop-${name}.txt`);
  const docs = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-web-test-'));
  fs.writeFileSync(script, lines.join('\n') + '\n');
  try {
    const text = execFileSync(desktop, ['--headless', '--seed', '1', '--data-dir', docs, '--script', script],
      { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } }).toString();
    return parseDriver(text);
  } finally {
    fs.rmSync(docs, { recursive: true, force: true });
  }
}

// "mark NAME" opens a section; "text "T" X Y" and "body NAME X Y VX VY" fill it.
function parseDriver(text) {
  const sections = {};
  let current = sections.start = { texts: [], bodies: {} };
  for (const line of text.split('\n')) {
    let m;
    if ((m = /^mark (.*)$/.exec(line))) current = sections[m[1]] = { texts: [], bodies: {} };
    else if ((m = /^text "((?:[^"\\]|\\.)*)" (-?\d+) (-?\d+)$/.exec(line)))
      current.texts.push({ text: m[1], x: Number(m[2]), y: Number(m[3]) });
    else if ((m = /^body (\S+) (\S+) (\S+)/.exec(line)))
      current.bodies[m[1]] = { x: Number(m[2]), y: Number(m[3]) };
  }
  return sections;
}

function where(section, text, nth = 1) {
  const found = section.texts.filter((t) => t.text === text)[nth - 1];
  check(found, `the desktop driver shows no text "${text}" (${nth}) on this screen`);
  return found;
}

// ---- pictures --------------------------------------------------------------------------

function save(name, png) {
  fs.writeFileSync(path.join(out, name), png);
  return readPng(png);
}

// Where a disc of the template (centre cx, cy, radius r) lies in the image, searched below
// the header. Discs are compared ring by ring (the mean colour of each ring), so a ball that
// has turned while rolling is still itself. Returns the best position and its mean colour
// difference per ring and channel.
function findDisc(template, cx, cy, r, image) {
  const kRing = 4;
  const rings = Math.floor(r / kRing) + 1;
  const offsets = [];
  for (let dy = -r; dy <= r; dy += 2)
    for (let dx = -r; dx <= r; dx += 2) {
      const d = Math.hypot(dx, dy);
      if (d <= r) offsets.push([dx, dy, Math.floor(d / kRing)]);
    }
  const ringMeans = (img, x, y) => {
    const sums = new Float64Array(rings * 4);
    for (const [dx, dy, ring] of offsets) {
      const o = ((y + dy) * img.width + x + dx) * 4;
      sums[ring * 4] += img.rgba[o];
      sums[ring * 4 + 1] += img.rgba[o + 1];
      sums[ring * 4 + 2] += img.rgba[o + 2];
      sums[ring * 4 + 3] += 1;
    }
    for (let i = 0; i < rings; ++i)
      for (let c = 0; c < 3; ++c) sums[i * 4 + c] /= Math.max(1, sums[i * 4 + 3]);
    return sums;
  };
  const wanted = ringMeans(template, cx, cy);
  const cost = (x, y) => {
    const got = ringMeans(image, x, y);
    let sum = 0;
    for (let i = 0; i < rings; ++i)
      for (let c = 0; c < 3; ++c) sum += Math.abs(got[i * 4 + c] - wanted[i * 4 + c]);
    return sum / (3 * rings);
  };
  let best = { x: 0, y: 0, meanDifference: Infinity };
  const scan = (x0, x1, y0, y1, step) => {
    for (let y = y0; y <= y1; y += step)
      for (let x = x0; x <= x1; x += step) {
        const c = cost(x, y);
        if (c < best.meanDifference) best = { x, y, meanDifference: c };
      }
  };
  scan(r, image.width - r - 1, 130 + r, image.height - r - 1, 3);
  scan(Math.max(r, best.x - 3), Math.min(image.width - r - 1, best.x + 3),
    Math.max(r, best.y - 3), Math.min(image.height - r - 1, best.y + 3), 1);
  return best;
}

// ---- the browser -------------------------------------------------------------------------

async function waitForFrames(browser, atLeast, what) {
  return browser.waitFor(`(Module.korvaloFrames || 0) >= ${atLeast} && Module.korvaloFrames`, 30000, what);
}

// Lets the game draw a few frames after an input, so the next screen is up.
async function settle(browser, frames = 8) {
  const now = await browser.evaluate('Module.korvaloFrames || 0');
  await waitForFrames(browser, now + frames, `${frames} more frames`);
}

async function openMenu(browser, reload) {
  if (reload) await browser.reload();
  await waitForFrames(browser, 1, 'the first drawn frame of the main menu');
  await settle(browser, 5);
}

async function main() {
  check(fs.existsSync(path.join(site, 'korvalo.wasm')), `no web build in ${site} (make web)`);
  check(fs.existsSync(desktop), `no desktop build at ${desktop}`);

  const road = runDesktop('road', [
    'frames 2', `screenshot ${out}/desktop-menu.png`, 'mark mainMenu', 'print texts',
    'tap-text "Play"', 'frames 3', 'mark playMenu', 'print texts',
    'tap-text "Quick play"', 'frames 3', 'mark chooseTeams', 'print texts',
    'tap-text "Argentina"', 'frames 2', 'tap-text "Algeria" 2', 'frames 2', 'tap-text "Play"', 'frames 3',
    'mark match', 'print bodies', `screenshot ${out}/desktop-match-kickoff.png`,
  ]);
  const picker = runDesktop('settings', [
    'frames 2', 'mark mainMenu', 'print texts', 'tap-text "Settings"', 'frames 3', 'mark settings', 'print texts',
    'tap-text "Choose mode"', 'frames 3', 'mark mode', 'print texts', `screenshot ${out}/desktop-mode-default.png`,
    'tap-text "2 vs 2"', 'frames 3', `screenshot ${out}/desktop-mode-chosen.png`,
  ]);
  const desktopMenu = readPng(fs.readFileSync(path.join(out, 'desktop-menu.png')));

  const server = await serve(site);
  const browser = await Browser.launch();
  const problems = [];
  browser.listeners.push((m) => {
    if (m.method === 'Runtime.exceptionThrown')
      problems.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
  });
  const report = {};
  try {
    try {
      await browser.navigate(server.url);
      await openMenu(browser, false);
      report.firstFrameMs = Math.round(await browser.evaluate('Module.korvaloFirstFrameMs'));

      // The main menu, against the desktop's.
      const menu = save('web-menu.png', await browser.screenshot());
      const diff = compare(menu, desktopMenu);
      report.menuAgainstDesktop = { mean: +diff.mean.toFixed(2), differingShare: +diff.differing.toFixed(4) };
      check(diff.mean <= kMenuMeanLimit && diff.differing <= kMenuDifferingLimit,
        `the main menu differs from the desktop's: mean ${diff.mean.toFixed(2)}, ` +
        `${(100 * diff.differing).toFixed(2)}% of pixels (see web-menu.png, desktop-menu.png)`);

      // Browsers keep sound off until a gesture; the first tap turns it on.
      report.soundBeforeTaps = await browser.evaluate('Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state');
      check(report.soundBeforeTaps === 'suspended', `before any tap the sound should wait for a gesture; it is ${report.soundBeforeTaps}`);

      // Play, Quick play, two teams, Play: the first with a mouse, the others with a finger.
      for (const [section, text, nth, how] of [
        [road.mainMenu, 'Play', 1, 'click'], [road.playMenu, 'Quick play', 1, 'tap'],
        [road.chooseTeams, 'Argentina', 1, 'tap'], [road.chooseTeams, 'Algeria', 2, 'tap'],
        [road.chooseTeams, 'Play', 1, 'tap']]) {
        const at = where(section, text, nth);
        await browser[how](at.x, at.y);
        // The match is caught at its first frames, before the computer's players set off.
        await settle(browser, text === 'Play' && section === road.chooseTeams ? 2 : 8);
      }
      report.soundAfterTaps = await browser.evaluate('Module.SDL2.audioContext.state');
      check(report.soundAfterTaps === 'running', `after the taps the sound is ${report.soundAfterTaps}, not running`);
      const kickoff = save('web-match-kickoff.png', await browser.screenshot());
      const kickoffDiff = compare(kickoff, readPng(fs.readFileSync(path.join(out, 'desktop-match-kickoff.png'))));
      report.kickoffAgainstDesktop = { mean: +kickoffDiff.mean.toFixed(2), differingShare: +kickoffDiff.differing.toFixed(4) };
      // The web package carries the venue as JPEG, so the pitch's fine texture differs a little.
      check(kickoffDiff.mean <= kKickoffMeanLimit,
        `the kick-off differs from the desktop's: mean ${kickoffDiff.mean.toFixed(2)} (see web-match-kickoff.png, ` +
        `desktop-match-kickoff.png)`);
      const ball = road.match.bodies.ball, striker = road.match.bodies.home3;
      check(ball && striker, 'the desktop driver shows no match bodies after the same taps');
      const atKickoff = findDisc(kickoff, ball.x, ball.y, 20, kickoff);
      check(Math.hypot(atKickoff.x - ball.x, atKickoff.y - ball.y) <= 3,
        `the ball is not on its kick-off spot (${ball.x}, ${ball.y}) in web-match-kickoff.png: is the match running?`);

      // A finger on the player nearest the ball, held to a full charge, and let go towards the
      // ball; then screenshots until the ball is seen away from its spot (bodies may collide
      // on the way, so it is not asked where it goes).
      const from = browser.toPage(striker.x, striker.y), to = browser.toPage(ball.x, ball.y);
      await browser.page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
      await sleep(800);
      await browser.page('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [to] });
      await sleep(50);
      await browser.page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      let moved, distance = 0;
      for (let shot = 1; shot <= 8 && distance < kBallMoved; ++shot) {
        await sleep(400);
        const later = save('web-match-later.png', await browser.screenshot());
        moved = findDisc(kickoff, ball.x, ball.y, 20, later);
        distance = moved.meanDifference < 20 ? Math.hypot(moved.x - ball.x, moved.y - ball.y) : 0;
      }
      report.ballMoved = { from: [ball.x, ball.y], to: [moved.x, moved.y], matchDifference: +moved.meanDifference.toFixed(1) };
      check(distance >= kBallMoved,
        `the ball did not move: best match of the kick-off ball in web-match-later.png at ` +
        `(${moved.x}, ${moved.y}), mean difference ${moved.meanDifference.toFixed(1)}`);

      // A setting chosen before a reload (the reload itself leaves the match at an instant
      // nobody chose) is still chosen after it.
      await openMenu(browser, true);
      const choose = async (section, text) => {
        const at = where(section, text);
        await browser.tap(at.x, at.y);
        await settle(browser);
      };
      await choose(picker.mainMenu, 'Settings');
      await choose(picker.settings, 'Choose mode');
      await choose(picker.mode, '2 vs 2');
      save('web-mode-chosen.png', await browser.screenshot());
      await choose(picker.mode, 'Accept');
      await settle(browser, 30);
      await openMenu(browser, true);
      await choose(picker.mainMenu, 'Settings');
      await choose(picker.settings, 'Choose mode');
      const after = save('web-mode-after-reload.png', await browser.screenshot());
      const option = where(picker.mode, '2 vs 2');
      // The options' switches sit left of their texts: the region of all three of them.
      const region = { x0: 380, x1: option.x - 60, y0: option.y - 180, y1: option.y + 180 };
      const chosen = compare(after, readPng(fs.readFileSync(path.join(out, 'desktop-mode-chosen.png'))), region);
      const unchosen = compare(after, readPng(fs.readFileSync(path.join(out, 'desktop-mode-default.png'))), region);
      report.settingAfterReload = { againstChosen: +chosen.mean.toFixed(2), againstDefault: +unchosen.mean.toFixed(2) };
      check(chosen.mean < unchosen.mean && chosen.mean <= kMenuMeanLimit,
        `after the reload the mode picker does not show "2 vs 2" chosen: switches differ by ` +
        `${chosen.mean.toFixed(2)} from the desktop's "2 vs 2" and ${unchosen.mean.toFixed(2)} from its default ` +
        `(see web-mode-after-reload.png)`);
      check(problems.length === 0, `the page threw: ${problems.join(' | ')}`);
    } catch (e) {
      try { save('failure.png', await browser.screenshot()); } catch { /* the page is gone */ }
      if (problems.length) e.message += ` (page errors: ${problems.join(' | ')})`;
      throw e;
    }
  } finally {
    await browser.close();
    await server.close();
    fs.writeFileSync(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
  }
  console.log(`browser test passed: ${JSON.stringify(report)}`);
  console.log(`screenshots in ${out}`);
}

main().catch((e) => {
  console.error(`browser test FAILED: ${e.message}`);
  if (!(e instanceof Failure)) console.error(e.stack);
  console.error(`screenshots in ${out}`);
  process.exit(1);
});

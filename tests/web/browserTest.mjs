// The web build played by script in headless Chromium, checked against the desktop build.
//
// The headless desktop driver runs the same roads first: it draws the screens the browser is
// compared with and says where every text is (print texts) and where the bodies stand
// (print bodies), so the browser is tapped at the same canvas points. Then, in a phone-sized
// page with touch events: the loading screen fills its bar; the main menu matches the
// desktop's; the manifest parses and its icons load; Play, Quick play, two teams and Play start
// a match and a launched player moves the ball; the page hidden and shown again finds the
// match paused with its clock where it stood; the back gesture (history.back()) pauses a match
// and closes a picker without storing anything, and the page stays; a setting chosen, the
// service worker installed and the network cut, a reload still draws the menu with the
// setting in force; a second tab says the game is already running and starts once the first
// is killed; landscape shows the notice to turn the phone; a browser without WebAssembly or
// WebGL is told so. Replays: the quit match is kept in the browser's documents and the web
// build plays it again to the same end; a replay the desktop recorded is played by the web
// build and the web's by the desktop (the report says whether the two builds agree bit for
// bit); the list of replays opens it, "Save file" downloads it and "Open file" watches a
// file; after the reload the replay is still there. Two people play a match with a finger
// each down at once, and the put-away pause lets go of both (twoPlayersCheck). Every
// screenshot is kept in the output folder; a failure says what it saw.
//
// Usage: node tests/web/browserTest.mjs --site build-web/site --desktop build/korvalo --out DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Browser, commandLine, compare, Failure, kEverythingMade, kOffline, kUnthrottled, readPng, runDesktop, serve,
  sleep, textAt } from './browser.mjs';

const args = commandLine();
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
const kSamePicture = 1;           // mean difference of two pictures of one unchanged thing
const kAlreadyRunning = 'Korvalo is already running with these documents.';

function check(ok, message) { if (!ok) throw new Failure(message); }

// ---- the desktop driver --------------------------------------------------------------

// The desktop's run of a script, kept beside the screenshots as desktop-NAME.txt.
function desktopRun(name, lines) {
  return runDesktop(desktop, lines, { scriptFile: path.join(out, `desktop-${name}.txt`) });
}

// Matches the desktop plays headless by script, each kept as a replay: their bytes, oldest
// first. One of each mode and a longer halfline match, launched all over the home half.
function recordOnDesktop() {
  const lines = ['set homeTeam "Peru"', 'set awayTeam "Spain"'];
  const matches = [['matchesHandler.2vs2Match', '1 minute'], ['matchesHandler.standardMatch', '1 minute'],
    ['matchesHandler.halflineMatch', '1 minute'], ['matchesHandler.halflineMatch', '2 minutes']];
  matches.forEach(([scene, win], m) => {
    lines.push(`set winCondition "${win}"`, `goto ${scene}`);
    for (let i = 0; i < 20; ++i)
      lines.push(`touch began ${300 + 20 * i + 7 * m} ${1250 + 10 * ((i + m) % 7)}`, `frames ${10 + i}`,
        `touch ended ${100 + 40 * i} 400`, 'frames 60');
    lines.push(`wait ${win === '1 minute' ? 61000 : 121000}`, 'tap-text "Back"', 'frames 2');
  });
  let replays;
  runDesktop(desktop, lines, { seed: 3, scriptFile: path.join(out, 'desktop-replays.txt'), documents: (docs) => {
    replays = matches.map((_, m) => {
      const bytes = fs.readFileSync(path.join(docs, 'replays', `replay-00000${m + 1}.json`));
      fs.writeFileSync(path.join(out, `desktop-replay-${m + 1}.json`), bytes);
      return bytes;
    });
  } });
  return replays;
}

// The desktop's "korvalo replay FILE --json" of a replay's bytes.
function playOnDesktop(bytes, name) {
  const file = path.join(out, name);
  fs.writeFileSync(file, bytes);
  return JSON.parse(execFileSync(desktop, ['replay', file, '--json']).toString());
}

// What a report of "replay --json" says, in short.
const verdict = (r) => ({ recordedBy: r.recordedBy, playedBy: r.playedBy, score: `${r.homeGoals} - ${r.awayGoals}`,
  endStep: r.endStep, checksum: r.checksum, recordedChecksum: r.recorded.checksum,
  agrees: r.scoreAgrees && r.checksumAgrees });

// ---- pictures --------------------------------------------------------------------------

function save(name, png) {
  fs.writeFileSync(path.join(out, name), png);
  return readPng(png);
}
const desktopShot = (name) => readPng(fs.readFileSync(path.join(out, name)));

// The inside of a button the desktop driver names: white, with its label.
function buttonRegion(at) { return { x0: at.x - 240, x1: at.x + 240, y0: at.y - 80, y1: at.y + 80 }; }
// The clock in the middle of the match's header band.
const kClockRegion = { x0: 440, x1: 640, y0: 25, y1: 95 };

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

// ---- the checks --------------------------------------------------------------------------

// Two people on one phone, from the main menu back to it: Play, Two players, a team each and
// Play; a finger on a player of each team at once, both held to a charge (both rings turn
// red, web-two-fingers.png beside the desktop's desktop-two-fingers.png) and let go towards
// the other's goal, and both players leave their spots. Then both people's fingers are down
// again when the page is put away: shown again, the match waits paused, and after "Resume"
// neither finger drives anything (the fingers that come next each take their side at once).
// Left from the pause with "Quit match".
async function twoPlayersCheck(browser, report) {
  const kHold = 800;
  const road = desktopRun('two-players', [
    'frames 2', 'mark mainMenu', 'print texts', 'tap-text "Play"', 'frames 3', 'mark playMenu', 'print texts',
    'tap-text "Two players"', 'frames 3', 'mark pick', 'print texts',
    'tap-text "Argentina"', 'frames 2', 'tap-text "Algeria" 2', 'frames 2', 'tap-text "Play"', 'frames 3',
    'mark match', 'print bodies',
    'touch began 540 1250 1', 'touch began 540 790 2', `frames ${Math.round(kHold * 0.06)}`,
    `screenshot ${out}/desktop-two-fingers.png`, 'touch ended 540 150 1', 'touch ended 540 1900 2', 'frames 2',
    'key escape', 'frames 2', 'mark pause', 'print texts',
  ]);
  for (const [section, text, nth] of [[road.mainMenu, 'Play', 1], [road.playMenu, 'Two players', 1],
    [road.pick, 'Argentina', 1], [road.pick, 'Algeria', 2], [road.pick, 'Play', 1]]) {
    const at = textAt(section, text, nth);
    await browser.tap(at.x, at.y);
    await settle(browser, 8);
  }
  const b = road.match.bodies;
  check(b.home3 && b.away3 && b.home1 && b.away1, 'the desktop driver shows no two-player match bodies');
  const touchPoint = (body, id) => ({ ...browser.toPage(body.x, body.y), id });
  const touches = (type, points) => browser.page('Input.dispatchTouchEvent', { type, touchPoints: points });
  // A ring's colour at its stroke, right of the player's centre.
  const ring = (img, body) => {
    const o = (Math.round(body.y) * img.width + Math.round(body.x + 61)) * 4;
    return [img.rgba[o], img.rgba[o + 1], img.rgba[o + 2]];
  };
  const red = ([r, g, bl]) => r > 150 && g < 110 && bl < 110;
  const left = (before, after, body) =>
    compare(before, after, { x0: body.x - 50, x1: body.x + 50, y0: body.y - 50, y1: body.y + 50 }).mean;

  // Player 1's finger, then player 2's beside it: two fingers down at once.
  const p1 = touchPoint(b.home3, 1), p2 = touchPoint(b.away3, 2);
  await touches('touchStart', [p1]);
  await sleep(50);
  await touches('touchStart', [p1, p2]);
  await sleep(kHold);
  const held = save('web-two-fingers.png', await browser.screenshot());
  report.twoPlayers = { rings: { player1: ring(held, b.home3), player2: ring(held, b.away3) } };
  check(red(report.twoPlayers.rings.player1) && red(report.twoPlayers.rings.player2),
    `two fingers down, one per team, do not both charge: rings ${JSON.stringify(report.twoPlayers.rings)} ` +
    '(see web-two-fingers.png, desktop-two-fingers.png)');
  const desktopHeld = desktopShot('desktop-two-fingers.png');
  report.twoPlayers.againstDesktop = +compare(held, desktopHeld).mean.toFixed(2);
  // Each finger slides towards the other's goal and both lift.
  await touches('touchMove', [{ ...p1, ...browser.toPage(540, 150) }, { ...p2, ...browser.toPage(540, 1900) }]);
  await sleep(30);
  await touches('touchEnd', []);
  await sleep(600);
  const launched = save('web-two-launched.png', await browser.screenshot());
  report.twoPlayers.left = { player1: +left(held, launched, b.home3).toFixed(1),
    player2: +left(held, launched, b.away3).toFixed(1) };
  check(report.twoPlayers.left.player1 > 20 && report.twoPlayers.left.player2 > 20,
    `both launched players should leave their spots: ${JSON.stringify(report.twoPlayers.left)} (see web-two-launched.png)`);

  // Both people hold a player as the page is put away, and keep their fingers down (the
  // page's touch log in the report shows the browser did not lift them either).
  const p3 = touchPoint(b.home1, 3), p4 = touchPoint(b.away1, 4);
  await browser.evaluate(`window.touchLog = []; for (const t of ['touchstart', 'touchend', 'touchcancel'])
    window.addEventListener(t, (e) => touchLog.push(t + ':' + [...e.changedTouches].map((c) => c.identifier).join(',') +
      '/' + e.touches.length), { capture: true })`);
  await touches('touchStart', [p3]);
  await touches('touchStart', [p3, p4]);
  await sleep(100);
  const { targetId: other } = await browser.send('Target.createTarget', { url: 'about:blank', background: true });
  await browser.send('Target.activateTarget', { targetId: other });
  await sleep(500);
  await browser.send('Target.activateTarget', { targetId: browser.targetId });
  await browser.send('Target.closeTarget', { targetId: other });
  await browser.waitFor('document.visibilityState === "visible"', 5000, 'the page to be shown again');
  await settle(browser, 10);
  const resume = textAt(road.pause, 'Resume'), quit = textAt(road.pause, 'Quit match');
  save('web-two-put-away.png', await browser.screenshot());
  await browser.click(resume.x, resume.y);  // a mouse: the two fingers stay down
  await settle(browser, 10);
  const resumed = save('web-two-resumed.png', await browser.screenshot());
  // A fresh finger on each held player, launched and lifted while the old two stay down: it
  // drives its side only if the game let go of the old finger there when it was put away.
  const q5 = touchPoint(b.home1, 5), q6 = touchPoint(b.away1, 6);
  await touches('touchStart', [p3, p4, q5, q6]);
  await sleep(500);
  const q5Moved = { ...q5, ...browser.toPage(b.home1.x, 150) }, q6Moved = { ...q6, ...browser.toPage(b.away1.x, 1900) };
  await touches('touchMove', [p3, p4, q5Moved, q6Moved]);
  await sleep(30);
  await touches('touchEnd', [q5Moved, q6Moved]);  // a touchEnd names the points it lifts
  await sleep(600);
  const afterPutAway = save('web-two-after-put-away.png', await browser.screenshot());
  report.twoPlayers.touchLog = await browser.evaluate('touchLog');
  report.twoPlayers.afterPutAway = { player1: +left(resumed, afterPutAway, b.home1).toFixed(1),
    player2: +left(resumed, afterPutAway, b.away1).toFixed(1) };
  check(report.twoPlayers.afterPutAway.player1 > 20 && report.twoPlayers.afterPutAway.player2 > 20,
    `after the put-away pause the fingers still down keep driving their sides: ` +
    `${JSON.stringify(report.twoPlayers.afterPutAway)} (see web-two-resumed.png, web-two-after-put-away.png)`);
  await touches('touchEnd', []);
  await back(browser, 10);
  await browser.tap(quit.x, quit.y);
  await settle(browser, 20);
}

// ---- the browser -------------------------------------------------------------------------

async function waitForFrames(tab, atLeast, what) {
  return tab.waitFor(`(Module.korvaloFrames || 0) >= ${atLeast} && Module.korvaloFrames`, 30000, what);
}

// Lets the game catch up with an input: a number of frames, or, on a screen where nothing
// moves, until its frames rest (nothing will change before the next input).
async function settle(tab, frames = 8) {
  const from = await tab.evaluate('Module.korvaloFrames || 0');
  const start = Date.now();
  for (;;) {
    const [now, resting] = await tab.evaluate('[Module.korvaloFrames || 0, !!Module.korvaloResting]');
    if (now >= from + frames || (resting && Date.now() - start > 150)) return;
    check(Date.now() - start < 30000, `the game ran ${now - from} frames in 30 s after an input`);
    await sleep(30);
  }
}

// The phone's back gesture, and the game caught up with it as with any input.
async function back(tab, frames = 8) {
  await tab.evaluate('history.back()');
  await sleep(300);
  await settle(tab, frames);
}

// The loudest sample the game's sound output gives over a while (0 when it is silent).
function soundPeak(tab, ms = 1000) {
  return tab.evaluate(`new Promise((done) => {
    const ctx = Module.SDL2.audioContext, listen = ctx.createAnalyser(), samples = new Float32Array(2048);
    Module.SDL2.audio.scriptProcessorNode.connect(listen);
    let peak = 0;
    const every = setInterval(() => {
      listen.getFloatTimeDomainData(samples);
      for (const v of samples) peak = Math.max(peak, Math.abs(v));
    }, 40);
    setTimeout(() => { clearInterval(every); Module.SDL2.audio.scriptProcessorNode.disconnect(listen); done(peak); }, ${ms});
  })`);
}

async function openMenu(tab, reload) {
  if (reload) await tab.reload({ ignoreCache: false });
  await waitForFrames(tab, 1, 'the first frame of the main menu');
  await tab.waitFor('Module.korvaloFirstFrameMs', 30000, 'the first drawn frame of the main menu');
  await settle(tab, 5);
}

// Waits until the match clock has just turned over, so that the next second is a whole
// second away; gives the screenshot that shows it.
// A picture of the match clock taken just after it turned over, and the instant (ms since the
// epoch) after which that turn came: the request of the picture before it.
async function justAfterATick(tab) {
  let asked = Date.now(), before = readPng(await tab.screenshot(kClockRegion));
  for (let i = 0; i < 40; ++i) {
    const askedNow = Date.now(), png = await tab.screenshot(kClockRegion), now = readPng(png);
    if (compare(now, before).mean > kSamePicture) return { png, picture: now, tickAfter: asked };
    before = now;
    asked = askedNow;
    await sleep(40);
  }
  throw new Failure('the match clock did not move for two seconds before the page was hidden');
}

async function main() {
  check(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site} (make web)`);
  check(fs.existsSync(desktop), `no desktop build at ${desktop}`);

  const road = desktopRun('road', [
    'frames 2', `screenshot ${out}/desktop-menu.png`, 'mark mainMenu', 'print texts',
    'tap-text "Play"', 'frames 3', 'mark playMenu', 'print texts',
    'tap-text "Quick play"', 'frames 3', 'mark chooseTeams', 'print texts',
    'tap-text "Argentina"', 'frames 2', 'tap-text "Algeria" 2', 'frames 2', 'tap-text "Play"', 'frames 3',
    'mark match', 'print bodies', `screenshot ${out}/desktop-match-kickoff.png`,
    'key escape', 'frames 2', 'mark pause', 'print texts', `screenshot ${out}/desktop-pause.png`,
  ]);
  const picker = desktopRun('settings', [
    'frames 2', 'mark mainMenu', 'print texts', 'tap-text "Settings"', 'frames 3', 'mark settings', 'print texts',
    `screenshot ${out}/desktop-settings.png`,
    'tap-text "Choose mode"', 'frames 3', 'mark mode', 'print texts', `screenshot ${out}/desktop-mode-default.png`,
    'tap-text "2 vs 2"', 'frames 3', `screenshot ${out}/desktop-mode-chosen.png`,
  ]);
  const desktopMenu = desktopShot('desktop-menu.png');

  const server = await serve(site);
  const browser = await Browser.launch();
  await browser.page('Network.enable');
  const problems = [];
  browser.listeners.push((m) => {
    if (m.method === 'Runtime.exceptionThrown')
      problems.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
  });
  const report = {};
  let tab = browser;
  try {
    try {
      // The loading screen, on a slowed network so that it can be seen: its bar fills.
      await browser.page('Network.emulateNetworkConditions',
        { offline: false, latency: 40, downloadThroughput: 8e6 / 8, uploadThroughput: 8e6 / 8 });
      await browser.page('Page.navigate', { url: server.url });
      await browser.waitFor('window.korvaloLoad && korvaloLoad.progress > 0.05', 20000, 'the loading bar to move');
      save('web-loading.png', await browser.screenshot());
      const early = await browser.evaluate('korvaloLoad.progress');
      await sleep(400);
      const later = await browser.evaluate('window.Module && Module.korvaloFirstFrameMs ? 1 : korvaloLoad.progress');
      report.loadingBar = [+early.toFixed(2), +later.toFixed(2)];
      check(later > early, `the loading bar stood at ${early} (see web-loading.png)`);
      await browser.page('Network.emulateNetworkConditions', kUnthrottled);
      await openMenu(browser, false);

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

      // Installable: the manifest parses, names both icons, and they load at their sizes.
      const manifest = await browser.page('Page.getAppManifest');
      check(!manifest.errors.length, `the manifest has errors: ${JSON.stringify(manifest.errors)}`);
      const parsed = JSON.parse(manifest.data);
      report.manifest = { name: parsed.name, display: parsed.display, orientation: parsed.orientation,
        icons: parsed.icons.map((i) => `${i.src} ${i.sizes} ${i.purpose}`) };
      check(parsed.display === 'standalone' && parsed.orientation === 'portrait',
        `the manifest says display ${parsed.display}, orientation ${parsed.orientation}`);
      for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
        const icon = parsed.icons.find((i) => i.sizes === size && i.purpose === purpose);
        check(icon, `the manifest names no ${purpose} icon of ${size}`);
        const got = await browser.evaluate(`fetch(${JSON.stringify(icon.src)}).then((r) => r.ok ? r.blob() : null)
          .then((b) => b && createImageBitmap(b)).then((i) => i && i.width + 'x' + i.height)`);
        check(got === size, `the icon ${icon.src} loads as ${got}, not ${size}`);
      }
      const favicon = await browser.evaluate(`Promise.all(['favicon.ico', 'favicon.png'].map((f) => fetch(f).then((r) => r.status)))`);
      check(favicon.every((s) => s === 200), `the favicons answer ${favicon}`);

      // Play, Quick play, two teams, Play: the first with a mouse, the others with a finger.
      // The phone makes the default venue within seconds of the first visit; the kick-off is
      // compared with the desktop's once it is there.
      // So are the match's whistle and crowd, which the sound check below listens for; on a
      // busy machine they can come after the venue.
      for (const path of ['Images/Fields/neighborhood_field.png', 'Audio/whistle.mp3', 'Audio/crowd.mp3'])
        await browser.waitFor(`korvaloLoad.maker.made.some((m) => m.path === ${JSON.stringify(path)})`, 60000,
          `the page to make ${path}`);
      for (const [section, text, nth, how] of [
        [road.mainMenu, 'Play', 1, 'click'], [road.playMenu, 'Quick play', 1, 'tap'],
        [road.chooseTeams, 'Argentina', 1, 'tap'], [road.chooseTeams, 'Algeria', 2, 'tap'],
        [road.chooseTeams, 'Play', 1, 'tap']]) {
        const at = textAt(section, text, nth);
        await browser[how](at.x, at.y);
        // The match is caught at its first frames, before the computer's players set off.
        await settle(browser, text === 'Play' && section === road.chooseTeams ? 2 : 8);
      }
      // Full screen came with the first finger where the browser allows it (reported only).
      report.fullScreenAfterTaps = await browser.evaluate('!!document.fullscreenElement');
      report.soundAfterTaps = await browser.evaluate('Module.SDL2.audioContext.state');
      check(report.soundAfterTaps === 'running', `after the taps the sound is ${report.soundAfterTaps}, not running`);
      // And it is heard: the whistle and the crowd the phone made.
      // Listened to for up to three seconds: a loaded machine may start the output late.
      report.soundPeak = 0;
      for (let tries = 0; tries < 5 && !(report.soundPeak > 0.01); ++tries)
        report.soundPeak = +(await soundPeak(browser, 600)).toFixed(3);
      check(report.soundPeak > 0.01, `the match is silent (loudest sample ${report.soundPeak})`);
      const kickoff = save('web-match-kickoff.png', await browser.screenshot());
      const kickoffDiff = compare(kickoff, desktopShot('desktop-match-kickoff.png'));
      report.kickoffAgainstDesktop = { mean: +kickoffDiff.mean.toFixed(2), differingShare: +kickoffDiff.differing.toFixed(4) };
      // The phone made the venue and keeps it as JPEG, so the pitch's fine texture differs a little.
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

      // Put away: another tab in front hides this page for three seconds. Shown again, the
      // match waits under its pause overlay, and its clock stands where it stood.
      const desktopPause = desktopShot('desktop-pause.png');
      const resume = textAt(road.pause, 'Resume'), quit = textAt(road.pause, 'Quit match');
      const pausedLike = (shot) => Math.max(compare(shot, desktopPause, buttonRegion(resume)).mean,
        compare(shot, desktopPause, buttonRegion(quit)).mean);
      // The page's clock turns over once a second. When the page was hidden less than 0.9 s
      // after the turn in the picture before, the clock it shows again must be that picture's;
      // a machine too busy to hide it that soon resumes the match and puts it away again.
      const kSureWithin = 900;
      await browser.evaluate(`document.addEventListener('visibilitychange', () => window.seen.push(
        [document.visibilityState, Math.round(performance.timeOrigin + performance.now()), Module.korvaloFrames]))`);
      for (let attempt = 1; ; ++attempt) {
        const { targetId: other } = await browser.send('Target.createTarget', { url: 'about:blank', background: true });
        await browser.evaluate('window.seen = []');
        const tick = await justAfterATick(browser);
        save('web-clock-before-hiding.png', tick.png);
        await browser.send('Target.activateTarget', { targetId: other });
        report.hidden = await browser.evaluate('document.visibilityState');
        check(report.hidden === 'hidden', `another tab in front leaves the game's page ${report.hidden}`);
        report.soundWhileHidden = await browser.evaluate('Module.SDL2.audioContext.state');
        check(report.soundWhileHidden !== 'running', 'the sound goes on while the page is hidden');
        await sleep(3000);
        await browser.send('Target.activateTarget', { targetId: browser.targetId });
        await browser.send('Target.closeTarget', { targetId: other });
        await browser.waitFor('document.visibilityState === "visible"', 5000, 'the page to be shown again');
        await settle(browser, 10);
        const shownClock = save('web-clock-shown-again.png', await browser.screenshot(kClockRegion));
        save('web-shown-again.png', await browser.screenshot());
        await sleep(1200);  // a clock that ran would have turned over by now
        const waited = save('web-shown-waited.png', await browser.screenshot());
        const waitedClock = readPng(await browser.screenshot(kClockRegion));
        const seen = await browser.evaluate('seen');
        const hiddenAt = (seen.find((s) => s[0] === 'hidden') || [])[1];
        report.shownAgain = { attempt, pauseButtons: +pausedLike(waited).toFixed(2),
          hiddenAfterTick: hiddenAt - tick.tickAfter,
          clockMovedWhileHidden: +compare(shownClock, tick.picture).mean.toFixed(2),
          clockMovedWhenShown: +compare(waitedClock, shownClock).mean.toFixed(2),
          sound: await browser.evaluate('Module.SDL2.audioContext.state'), visibility: seen };
        check(report.shownAgain.pauseButtons <= kMenuMeanLimit,
          `shown again, the match has no pause overlay like the desktop's (see web-shown-waited.png, desktop-pause.png)`);
        check(report.shownAgain.clockMovedWhenShown <= kSamePicture,
          `the match clock moved after the page came back (see web-shown-again.png, web-shown-waited.png)`);
        const sure = hiddenAt - tick.tickAfter < kSureWithin;
        if (sure || attempt === 4) {
          check(sure, `the page was never hidden within ${kSureWithin} ms of a clock turn: ${JSON.stringify(report.shownAgain)}`);
          check(report.shownAgain.clockMovedWhileHidden <= kSamePicture,
            `the match clock moved while the page was hidden (see web-clock-before-hiding.png, web-clock-shown-again.png)`);
          break;
        }
        await browser.tap(resume.x, resume.y);
        await settle(browser, 20);
      }
      check(report.shownAgain.sound === 'running', `shown again, the sound is ${report.shownAgain.sound}`);

      // The back gesture during a match: the page stays and the match pauses.
      await browser.tap(resume.x, resume.y);
      await settle(browser, 20);
      check(pausedLike(readPng(await browser.screenshot())) > kMenuMeanLimit, '"Resume" left the pause overlay up');
      const address = await browser.evaluate('location.href');
      await back(browser, 10);
      const afterBack = save('web-match-back.png', await browser.screenshot());
      report.backInMatch = { address: await browser.evaluate('location.href'), pauseButtons: +pausedLike(afterBack).toFixed(2) };
      check(report.backInMatch.address === address, `back during the match left the page for ${report.backInMatch.address}`);
      check(report.backInMatch.pauseButtons <= kMenuMeanLimit,
        'back during the match shows no pause overlay (see web-match-back.png, desktop-pause.png)');
      await browser.tap(quit.x, quit.y);
      await settle(browser, 20);
      const choose = async (section, text) => {
        const at = textAt(section, text);
        await browser.tap(at.x, at.y);
        await settle(browser);
      };

      // Replays. The quit match is kept in the browser's documents, as the desktop keeps its
      // own; the web build plays it again to the same end. Each build's replay is played by
      // the other too: whether they agree bit for bit is reported, not required (their maths
      // libraries differ), but each must verify its own.
      const webReplay = '/documents/replays/replay-000001.json';
      check(await browser.evaluate(`FS.analyzePath(${JSON.stringify(webReplay)}).exists`),
        `the quit match left no replay at ${webReplay}`);
      const webBytes = Buffer.from(await browser.evaluate(`Array.from(FS.readFile(${JSON.stringify(webReplay)}))`));
      const playInPage = async (bytes) => JSON.parse(await browser.evaluate(`(() => {
        FS.mkdirTree('/opened');
        FS.writeFile('/opened/replay.json', new Uint8Array(${JSON.stringify(Array.from(bytes))}));
        return UTF8ToString(Module._korvalo_verify_replay()); })()`));
      report.replays = { webRecordedPlayedByWeb: verdict(await playInPage(webBytes)) };
      check(report.replays.webRecordedPlayedByWeb.agrees && report.replays.webRecordedPlayedByWeb.recordedBy === 'web',
        `the web build's own replay does not play again the same: ${JSON.stringify(report.replays.webRecordedPlayedByWeb)}`);
      report.replays.webRecordedPlayedByDesktop = verdict(playOnDesktop(webBytes, 'web-replay.json'));
      report.replays.desktopRecordedPlayedByDesktop = [];
      report.replays.desktopRecordedPlayedByWeb = [];
      const desktopReplays = recordOnDesktop();
      for (const [i, bytes] of desktopReplays.entries()) {
        const onDesktop = verdict(playOnDesktop(bytes, `desktop-replay-${i + 1}.json`));
        check(onDesktop.agrees, `the desktop's replay ${i + 1} does not play again the same there`);
        report.replays.desktopRecordedPlayedByDesktop.push(onDesktop);
        report.replays.desktopRecordedPlayedByWeb.push(verdict(await playInPage(bytes)));
      }
      report.replays.bitForBit = report.replays.webRecordedPlayedByDesktop.agrees &&
        report.replays.desktopRecordedPlayedByWeb.every((v) => v.agrees);

      // The list of replays (Play, Replays), its row opens the replay screen, whose "Save file"
      // downloads the replay; back in the list, "Open file" watches the desktop's replay. The
      // browser's own buttons are not on the desktop's screens: they stand where the layout
      // puts them, "Open file" at the list's bottom right, "Save file" third in the panel's low
      // row.
      const kListRow = { x: 300, y: 205 }, kOpenFile = { x: 810, y: 1830 }, kSaveFile = { x: 675, y: 1858 };
      await choose(road.mainMenu, 'Play');
      await choose(road.playMenu, 'Replays');
      save('web-replays-list.png', await browser.screenshot());
      await browser.tap(kListRow.x, kListRow.y);
      await settle(browser, 10);
      save('web-replay-screen.png', await browser.screenshot());
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-web-downloads-'));
      await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await browser.tap(kSaveFile.x, kSaveFile.y);
      let saved = [];
      for (let i = 0; i < 50 && !saved.length; ++i) {
        await sleep(100);
        saved = fs.readdirSync(downloads).filter((f) => f.endsWith('.json'));
      }
      report.replays.saved = saved;
      check(saved.length === 1 && saved[0].startsWith('korvalo-replay-'), `"Save file" downloaded ${JSON.stringify(saved)}`);
      check(fs.readFileSync(path.join(downloads, saved[0])).equals(webBytes), 'the downloaded replay is not the kept one');
      fs.rmSync(downloads, { recursive: true, force: true });
      await back(browser);  // the back gesture leaves the replay for the list
      await browser.page('Page.setInterceptFileChooserDialog', { enabled: true });
      const chooser = browser.event('Page.fileChooserOpened', 10000);
      await browser.tap(kOpenFile.x, kOpenFile.y);
      const { backendNodeId } = await chooser;
      await browser.page('DOM.setFileInputFiles', { files: [path.join(out, 'desktop-replay-1.json')], backendNodeId });
      await browser.waitFor('FS.analyzePath("/opened/replay.json").exists', 10000, 'the opened file in the page');
      await settle(browser, 10);
      const opened = save('web-replay-opened.png', await browser.screenshot());
      desktopRun('opened', [`set replayPath "${path.join(out, 'desktop-replay-1.json')}"`,
        'goto matchesHandler.replay', 'frames 1', `screenshot ${out}/desktop-replay-opened.png`]);
      // Its header shows the desktop match's two flags, as the desktop's replay screen does.
      const flags = compare(opened, desktopShot('desktop-replay-opened.png'), { x0: 20, x1: 390, y0: 20, y1: 100 });
      report.replays.openedFlags = +flags.mean.toFixed(2);
      check(flags.mean <= kMenuMeanLimit, 'the opened replay does not show the desktop match\'s teams ' +
        '(see web-replay-opened.png, desktop-replay-opened.png)');
      await back(browser);
      await back(browser);  // the list, then the play menu
      await back(browser);

      await twoPlayersCheck(browser, report);

      // Back in a picker: it closes, and nothing is stored.
      await choose(picker.mainMenu, 'Settings');
      await choose(picker.settings, 'Choose mode');
      await choose(picker.mode, '2 vs 2');
      await back(browser);
      const closed = save('web-picker-back.png', await browser.screenshot());
      report.backInPicker = { againstSettings: +compare(closed, desktopShot('desktop-settings.png')).mean.toFixed(2),
        stored: await browser.evaluate('FS.analyzePath("/documents/chosenVariables.json").exists') };
      check(report.backInPicker.againstSettings <= kMenuMeanLimit,
        'back in the mode picker did not bring the settings back (see web-picker-back.png, desktop-settings.png)');
      check(!report.backInPicker.stored, 'back in the mode picker stored the quick-play settings');

      // A setting chosen; the service worker installed; the network cut; a reload.
      await choose(picker.settings, 'Choose mode');
      await choose(picker.mode, '2 vs 2');
      save('web-mode-chosen.png', await browser.screenshot());
      await choose(picker.mode, 'Accept');
      await browser.waitFor('navigator.serviceWorker.controller !== null', 20000, 'the service worker to take the page');
      await browser.waitFor(kEverythingMade, 60000, 'the pictures and sounds to be made');
      await browser.page('Network.emulateNetworkConditions', kOffline);
      await openMenu(browser, true);
      const offline = save('web-menu-offline.png', await browser.screenshot());
      const offlineDiff = compare(offline, desktopMenu);
      report.offlineMenu = { mean: +offlineDiff.mean.toFixed(2), controlled: await browser.evaluate('!!navigator.serviceWorker.controller') };
      // The replay, in its folder, came back from IndexedDB with the other documents.
      report.replayAfterReload = await browser.evaluate(`FS.analyzePath(${JSON.stringify(webReplay)}).exists`);
      check(report.replayAfterReload, 'after the reload the kept replay is gone');
      check(offlineDiff.mean <= kMenuMeanLimit && offlineDiff.differing <= kMenuDifferingLimit,
        `with no network the reloaded page does not show the main menu (see web-menu-offline.png)`);
      await choose(picker.mainMenu, 'Settings');
      await choose(picker.settings, 'Choose mode');
      const after = save('web-mode-after-reload.png', await browser.screenshot());
      const option = textAt(picker.mode, '2 vs 2');
      // The options' switches sit left of their texts: the region of all three of them.
      const region = { x0: 380, x1: option.x - 60, y0: option.y - 180, y1: option.y + 180 };
      const chosen = compare(after, desktopShot('desktop-mode-chosen.png'), region);
      const unchosen = compare(after, desktopShot('desktop-mode-default.png'), region);
      report.settingAfterReload = { againstChosen: +chosen.mean.toFixed(2), againstDefault: +unchosen.mean.toFixed(2) };
      check(chosen.mean < unchosen.mean && chosen.mean <= kMenuMeanLimit,
        `after the offline reload the mode picker does not show "2 vs 2" chosen: switches differ by ` +
        `${chosen.mean.toFixed(2)} from the desktop's "2 vs 2" and ${unchosen.mean.toFixed(2)} from its default ` +
        `(see web-mode-after-reload.png)`);
      check(problems.length === 0, `the page threw: ${problems.join(' | ')}`);

      // A second tab of the game: the message instead of the game, until the first closes.
      const second = await browser.openTab(server.url);
      tab = second;
      await second.waitFor('korvaloLoad.notice', 10000, 'the second tab to say the game is running');
      report.secondTab = { notice: await second.evaluate('korvaloLoad.notice'),
        started: await second.evaluate('!!(window.Module && Module.korvaloFrames)') };
      save('web-second-tab.png', await second.screenshot());
      check(report.secondTab.notice.startsWith(kAlreadyRunning) && !report.secondTab.started,
        `a second tab shows "${report.secondTab.notice}" (started: ${report.secondTab.started})`);
      // The first tab's page is killed (its renderer crashes): the lock it held goes with it.
      await browser.page('Page.crash').catch(() => { /* the answer dies with the page */ });
      await openMenu(second, false);
      report.secondTab.startsOnceTheFirstIsKilled = true;
      await browser.send('Target.closeTarget', { targetId: browser.targetId });  // the first tab, not the browser

      // Landscape on a touch device: the notice to turn the phone, the game put away.
      await second.page('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 2, mobile: true,
        screenOrientation: { type: 'landscapePrimary', angle: 90 } });
      await sleep(300);
      save('web-landscape.png', await second.screenshot());
      report.landscape = await second.evaluate('getComputedStyle(document.getElementById("turn")).display');
      check(report.landscape === 'flex', `in landscape the notice to turn the phone is ${report.landscape}`);

      // A browser without WebAssembly (a page that hides it), and one without WebGL.
      report.unsupported = {};
      const bare = await browser.openTab('about:blank');
      tab = bare;
      await bare.page('Page.addScriptToEvaluateOnNewDocument', { source: 'delete window.WebAssembly;' });
      await bare.navigate(server.url);
      report.unsupported.WebAssembly = await bare.waitFor('window.korvaloLoad && korvaloLoad.notice', 10000,
        'the page\'s word on WebAssembly');
      save('web-without-WebAssembly.png', await bare.screenshot());
      check(report.unsupported.WebAssembly.includes('WebAssembly'), `without WebAssembly the page says "${report.unsupported.WebAssembly}"`);
      await bare.close();
      const noGl = await Browser.launch({ extraArgs: ['--disable-webgl', '--disable-3d-apis'] });
      try {
        tab = noGl;
        await noGl.navigate(server.url);
        report.unsupported.WebGL = await noGl.waitFor('window.korvaloLoad && korvaloLoad.notice', 10000,
          'the page\'s word on WebGL');
        save('web-without-WebGL.png', await noGl.screenshot());
        check(report.unsupported.WebGL.includes('WebGL') && !(await noGl.evaluate('!!(window.Module && Module.korvaloFrames)')),
          `without WebGL the page says "${report.unsupported.WebGL}"`);
      } finally {
        await noGl.close();
      }
      tab = second;
      check(problems.length === 0, `the page threw: ${problems.join(' | ')}`);
    } catch (e) {
      try { save('failure.png', await tab.screenshot()); } catch { /* the page is gone */ }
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

// The web build played by script in headless Chromium, checked against the desktop build.
//
// The headless desktop driver runs the same roads first: it draws the screens the browser is
// compared with and says where every text is (print texts) and where the bodies stand
// (print bodies), so the browser is tapped at the same canvas points. Then, in a phone-sized
// page with touch events: the loading screen fills its bar; the main menu matches the
// desktop's; the manifest parses, its icons load and so do its phone-shaped screenshots (kept
// offline with the rest); Play, Quick play, two teams and Play start
// a match and a launched player moves the ball; the page hidden and shown again finds the
// match paused, and the page, which counts the physics steps as it counts frames, saw not one
// step from the moment it was hidden; landscape shows the notice to turn the phone, and behind
// it the frames rest (none on the menu, none and no step in a match); the back gesture (history.back()) pauses a match
// and closes a picker without storing anything, and the page stays; a setting chosen, the
// service worker installed and the network cut, a reload still draws the menu with the
// setting in force; a second tab says the game is already running and starts once the first
// is killed; a browser without WebAssembly or WebGL is told so; where the page's worker cannot
// decode the menu's WebP backdrop, the page decodes it and the menu is the same; opened in
// landscape, the game starts put away and draws nothing until turned upright. Replays: the quit match is kept in the browser's documents and the web
// build plays it again to the same end; a replay the desktop recorded is played by the web
// build and the web's by the desktop (the report says whether the two builds agree bit for
// bit); the list of replays opens it, "Save file" downloads it and "Open file" watches a
// file; after the reload the replay is still there. Two people play a match with a finger
// each down at once, and the put-away pause lets go of both. Each of these is a named check; every
// check runs and says pass or fail, with what it saw. Every screenshot is kept in the output
// folder.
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

// ---- the checks ----------------------------------------------------------------------------

// Each check is named and runs whatever became of the ones before it; each reports pass or
// fail (a failed one keeps failure-NAME.png). They share one browser and one state: a check
// that needs what a failed one should have left fails with its own message.
const checks = [];
function named(name, run) { checks.push({ name, run }); }

// What the checks share: the desktop's roads, the browser, its tabs and what was seen.
const t = { report: {}, problems: [] };
const report = t.report;

const choose = async (section, text) => {
  const at = textAt(section, text);
  await t.browser.tap(at.x, at.y);
  await settle(t.browser);
};

// Frames counted over a while, once the page says its frames rest: a page put away takes none.
async function framesWhileResting(tab, ms = 1000) {
  await tab.waitFor('Module.korvaloResting', 10000, 'the frames to rest');
  const [frames, steps] = await tab.evaluate('[Module.korvaloFrames, Module.korvaloSteps]');
  await sleep(ms);
  const [framesAfter, stepsAfter] = await tab.evaluate('[Module.korvaloFrames, Module.korvaloSteps]');
  return { frames: framesAfter - frames, steps: stepsAfter - steps };
}

// Landscape on a touch device: the notice to turn the phone, the game put away, no frames.
async function turnToLandscape(tab) {
  await tab.page('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 2, mobile: true,
    screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  await sleep(300);
}
async function turnToPortrait(tab) {
  await tab.page('Emulation.setDeviceMetricsOverride', { width: tab.width, height: tab.height,
    deviceScaleFactor: tab.scale || 2, mobile: true, screenOrientation: { type: 'portraitPrimary', angle: 0 } });
  await sleep(300);
}

named('desktop roads', async () => {
  t.road = desktopRun('road', [
    'frames 2', `screenshot ${out}/desktop-menu.png`, 'mark mainMenu', 'print texts',
    'tap-text "Play"', 'frames 3', 'mark playMenu', 'print texts',
    'tap-text "Quick play"', 'frames 3', 'mark chooseTeams', 'print texts',
    'tap-text "Argentina"', 'frames 2', 'tap-text "Algeria" 2', 'frames 2', 'tap-text "Play"', 'frames 3',
    'mark match', 'print bodies', `screenshot ${out}/desktop-match-kickoff.png`,
    'key escape', 'frames 2', 'mark pause', 'print texts', `screenshot ${out}/desktop-pause.png`,
  ]);
  t.picker = desktopRun('settings', [
    'frames 2', 'mark mainMenu', 'print texts', 'tap-text "Settings"', 'frames 3', 'mark settings', 'print texts',
    `screenshot ${out}/desktop-settings.png`,
    'tap-text "Choose mode"', 'frames 3', 'mark mode', 'print texts', `screenshot ${out}/desktop-mode-default.png`,
    'tap-text "2 vs 2"', 'frames 3', `screenshot ${out}/desktop-mode-chosen.png`,
  ]);
  t.desktopMenu = desktopShot('desktop-menu.png');
});

named('loading bar fills', async () => {
  const { browser } = t;
  // The loading screen, on a slowed network so that it can be seen: its bar fills.
  await browser.page('Network.emulateNetworkConditions',
    { offline: false, latency: 40, downloadThroughput: 8e6 / 8, uploadThroughput: 8e6 / 8 });
  await browser.page('Page.navigate', { url: t.server.url });
  await browser.waitFor('window.korvaloLoad && korvaloLoad.progress > 0.05', 20000, 'the loading bar to move');
  save('web-loading.png', await browser.screenshot());
  const early = await browser.evaluate('korvaloLoad.progress');
  await sleep(400);
  const later = await browser.evaluate('window.Module && Module.korvaloFirstFrameMs ? 1 : korvaloLoad.progress');
  report.loadingBar = [+early.toFixed(2), +later.toFixed(2)];
  await browser.page('Network.emulateNetworkConditions', kUnthrottled);
  await openMenu(browser, false);
  check(later > early, `the loading bar stood at ${early} (see web-loading.png)`);
});

named('main menu as the desktop draws it', async () => {
  const menu = save('web-menu.png', await t.browser.screenshot());
  const diff = compare(menu, t.desktopMenu);
  report.menuAgainstDesktop = { mean: +diff.mean.toFixed(2), differingShare: +diff.differing.toFixed(4) };
  check(diff.mean <= kMenuMeanLimit && diff.differing <= kMenuDifferingLimit,
    `the main menu differs from the desktop's: mean ${diff.mean.toFixed(2)}, ` +
    `${(100 * diff.differing).toFixed(2)}% of pixels (see web-menu.png, desktop-menu.png)`);
});

named('the menu backdrop\'s pixels go once read and come back when wanted', async () => {
  // 8 MB of decoded pixels are not kept in the game's files once their texture is made; wanted
  // again (a texture let go), a worker decodes them again from the kept WebP.
  const { browser } = t;
  const file = '/Images/background.jpg';
  const goneOnceRead = !(await browser.evaluate(`FS.analyzePath('${file}').exists`));
  await browser.evaluate(`Module.korvaloWant('${file.slice(1)}'), 1`);
  await browser.waitFor(`FS.analyzePath('${file}').exists`, 10000, 'the backdrop written again');
  const header = await browser.evaluate(`(() => { const b = FS.readFile('${file}');
    const v = new DataView(b.buffer, b.byteOffset); return [b.length, v.getInt32(18, true), v.getInt32(22, true)]; })()`);
  report.backdropAgain = { goneOnceRead, header };
  check(goneOnceRead, 'the menu backdrop\'s decoded pixels stay in the game\'s files after its texture is made');
  check(header[0] === 1080 * 1920 * 4 + 66 && header[1] === 1080 && header[2] === -1920,
    `the backdrop written again is not the 1080 x 1920 picture: ${header}`);
});

named('sound waits for a gesture', async () => {
  // Browsers keep sound off until a gesture; the first tap turns it on.
  report.soundBeforeTaps = await t.browser.evaluate('Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state');
  check(report.soundBeforeTaps === 'suspended', `before any tap the sound should wait for a gesture; it is ${report.soundBeforeTaps}`);
});

named('persistent storage not asked at load', async () => {
  report.storageAtLoad = await t.browser.evaluate('({ asked: Module.korvaloStorage.asked })');
  check(!report.storageAtLoad.asked, 'the page asked to keep its storage before any match');
});

named('installable: manifest and icons', async () => {
  const { browser } = t;
  // Installable: the manifest parses, names both icons, and they load at their sizes.
  const manifest = await browser.page('Page.getAppManifest');
  check(!manifest.errors.length, `the manifest has errors: ${JSON.stringify(manifest.errors)}`);
  const parsed = JSON.parse(manifest.data);
  report.manifest = { name: parsed.name, display: parsed.display, orientation: parsed.orientation,
    icons: parsed.icons.map((i) => `${i.src} ${i.sizes} ${i.purpose}`) };
  report.manifest.categories = parsed.categories;
  check(Array.isArray(parsed.categories) && parsed.categories.includes('games'),
    `the manifest's categories are ${JSON.stringify(parsed.categories)}`);
  check(parsed.display === 'standalone' && parsed.orientation === 'portrait',
    `the manifest says display ${parsed.display}, orientation ${parsed.orientation}`);
  for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
    const icon = parsed.icons.find((i) => i.sizes === size && i.purpose === purpose);
    check(icon, `the manifest names no ${purpose} icon of ${size}`);
    const got = await browser.evaluate(`fetch(${JSON.stringify(icon.src)}).then((r) => r.ok ? r.blob() : null)
      .then((b) => b && createImageBitmap(b)).then((i) => i && i.width + 'x' + i.height)`);
    check(got === size, `the icon ${icon.src} loads as ${got}, not ${size}`);
  }
  // The richer install sheet: phone-shaped screenshots of the game, each loading at its size.
  const shots = Array.isArray(parsed.screenshots) ? parsed.screenshots : [];
  report.manifest.screenshots = shots.map((s) => `${s.src} ${s.sizes} ${s.type} ${s.form_factor}`);
  check(shots.length >= 3, `the manifest names ${shots.length} screenshots, not at least 3`);
  for (const shot of shots) {
    check(shot.form_factor === 'narrow' && shot.type === 'image/jpeg' && /^\d+x\d+$/.test(shot.sizes) && shot.label,
      `the screenshot ${JSON.stringify(shot)} is not a labelled narrow JPEG with its size`);
    const got = await browser.evaluate(`fetch(${JSON.stringify(shot.src)}).then((r) => r.ok ? r.blob() : null)
      .then((b) => b && createImageBitmap(b)).then((i) => i && i.width + 'x' + i.height)`);
    check(got === shot.sizes, `the screenshot ${shot.src} loads as ${got}, not ${shot.sizes}`);
    const [width, height] = shot.sizes.split('x').map(Number);
    check(height > width, `the screenshot ${shot.src} is ${shot.sizes}, not portrait`);
  }
  t.installScreens = shots.map((s) => s.src);
  const favicon = await browser.evaluate(`Promise.all(['favicon.ico', 'favicon.png'].map((f) => fetch(f).then((r) => r.status)))`);
  check(favicon.every((s) => s === 200), `the favicons answer ${favicon}`);
});

named('landscape on the menu: the notice, no frames', async () => {
  const { browser } = t;
  await turnToLandscape(browser);
  save('web-landscape-menu.png', await browser.screenshot());
  const notice = await browser.evaluate('getComputedStyle(document.getElementById("turn")).display');
  report.landscapeMenu = { notice, ...(await framesWhileResting(browser)) };
  await turnToPortrait(browser);
  await settle(browser, 5);
  check(notice === 'flex', `in landscape the notice to turn the phone is ${notice}`);
  check(report.landscapeMenu.frames === 0, `behind the notice the menu ran ${report.landscapeMenu.frames} frames in 1 s`);
});

// The page at another size (CSS pixels), with the safe area's insets a notch leaves.
async function resize(tab, width, height, scale, insets = {}) {
  await tab.page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: true,
    screenOrientation: { type: 'portraitPrimary', angle: 0 } });
  const top = insets.top || 0;
  await tab.page('Emulation.setSafeAreaInsetsOverride', { insets: { top, topMax: top } });
  await sleep(300);
  await settle(tab, 3);
}
// A pixel of a page screenshot, at CSS pixels.
function pixel(image, scale, x, y) {
  const o = (Math.round(y * scale) * image.width + Math.round(x * scale)) * 4;
  return [image.rgba[o], image.rgba[o + 1], image.rgba[o + 2]];
}
const near = (got, want) => got.every((v, i) => Math.abs(v - want[i]) <= 6);
const kHeaderBlue = [13, 26, 89], kBackdropFoot = [31, 110, 41];

named('the letterbox takes the colours that meet it (20:9)', async () => {
  const { browser } = t;
  // A 20:9 phone: the 9:16 canvas leaves a bar above and below.
  await resize(browser, 412, 915, 2.6);
  const shot = save('web-letterbox-20x9.png', await browser.screenshot());
  await resize(browser, browser.width, browser.height, browser.scale);
  report.letterbox = { above: pixel(shot, 2.6, 206, 20), below: pixel(shot, 2.6, 206, 895) };
  check(near(report.letterbox.above, kHeaderBlue) && near(report.letterbox.below, kBackdropFoot),
    `the bars are ${JSON.stringify(report.letterbox)}, not the header's blue above and the backdrop's green below ` +
    '(see web-letterbox-20x9.png)');
});

named('a first match starts from the taps', async () => {
  const { browser, road } = t;
  // Play, Quick play, two teams, Play: the first with a mouse, the others with a finger.
  // The phone makes the default venue within seconds of the first visit; the kick-off is
  // compared with the desktop's once it is there.
  // So are the match's whistle and crowd, which the sound check below listens for; on a
  // busy machine they can come after the venue.
  for (const p of ['Images/Fields/neighborhood_field.png', 'Audio/whistle.mp3', 'Audio/crowd.mp3'])
    await browser.waitFor(`korvaloLoad.maker.made.some((m) => m.path === ${JSON.stringify(p)})`, 60000,
      `the page to make ${p}`);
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
  // The running match keeps the screen on (whether the browser grants the lock is reported).
  report.wakeLockInMatch = await browser.evaluate('({ ...Module.korvaloWakeLock })');
  check(report.wakeLockInMatch.wanted, 'the running match does not ask to keep the screen on');
  t.kickoff = save('web-match-kickoff.png', await browser.screenshot());
  const kickoffDiff = compare(t.kickoff, desktopShot('desktop-match-kickoff.png'));
  report.kickoffAgainstDesktop = { mean: +kickoffDiff.mean.toFixed(2), differingShare: +kickoffDiff.differing.toFixed(4) };
  // The phone made the venue and keeps it as JPEG, so the pitch's fine texture differs a little.
  check(kickoffDiff.mean <= kKickoffMeanLimit,
    `the kick-off differs from the desktop's: mean ${kickoffDiff.mean.toFixed(2)} (see web-match-kickoff.png, ` +
    `desktop-match-kickoff.png)`);
  const ball = road.match.bodies.ball;
  check(ball && road.match.bodies.home3, 'the desktop driver shows no match bodies after the same taps');
  const atKickoff = findDisc(t.kickoff, ball.x, ball.y, 20, t.kickoff);
  check(Math.hypot(atKickoff.x - ball.x, atKickoff.y - ball.y) <= 3,
    `the ball is not on its kick-off spot (${ball.x}, ${ball.y}) in web-match-kickoff.png: is the match running?`);
});

named('the venue is decoded by the browser when wanted, and let go once its texture is made', async () => {
  // A venue is kept as its JPEG beside the game's files (never in them; once the site's cache
  // holds it, only there) and decoded by the browser when the game asks: its texture is filled
  // from the bitmap, which goes at once, so neither the game's files nor its heap ever hold the
  // decoded picture. Wanted again (a texture let go), it is decoded again.
  const { browser } = t;
  const venue = 'Images/Fields/neighborhood_field.png';
  const state = `(() => { const p = korvaloLoad.decodedAgain[${JSON.stringify(venue)}];
    return p && { gone: !!p.gone, again: p.again || 0, size: Module.korvaloBitmapSize(${JSON.stringify(venue)}),
      kept: p.webp ? 'page' : p.cached ? 'cache' : 'nowhere' }; })()`;
  const inMatch = await browser.evaluate(state);
  const venueFiles = await browser.evaluate(`FS.readdir('/Images').includes('Fields') ? FS.readdir('/Images/Fields').filter((n) => n[0] !== '.') : []`);
  await browser.evaluate(`Module.korvaloWant(${JSON.stringify(venue)}), 1`);
  await browser.waitFor(`Module.korvaloBitmapSize(${JSON.stringify(venue)}) > 0`, 10000, 'the venue decoded again');
  const again = await browser.evaluate(state);
  await browser.evaluate(`Module.korvaloPictureRead(${JSON.stringify(venue)}), 1`);
  const letGo = await browser.evaluate(state);
  report.venueDecoded = { inMatch, venueFiles, again, letGo };
  check(inMatch && inMatch.again >= 1 && inMatch.gone, `the match's venue was not decoded and let go: ${JSON.stringify(inMatch)}`);
  check(venueFiles.length === 0, `the game's files hold venues: ${venueFiles.join(', ')}`);
  check(again.size === 1080 * 65536 + 1920 && again.again === inMatch.again + 1,
    `the venue wanted again is not the 1080 x 1920 picture decoded once more: ${JSON.stringify(again)}`);
  check(letGo.gone && letGo.size === 0, `the venue's bitmap stays once read: ${JSON.stringify(letGo)}`);
  check(again.kept === 'cache', `the venue's JPEG is kept by the page beside the site's cache: ${JSON.stringify(again)}`);
  // Where WebGL could not take the bitmap, the JPEG itself is written for the game to decode.
  await browser.evaluate(`korvaloLoad.decodedAgain[${JSON.stringify(venue)}].noBitmap = true, Module.korvaloWant(${JSON.stringify(venue)}), 1`);
  await browser.waitFor(`FS.analyzePath('/${venue}').exists`, 10000, 'the venue written for the game to decode');
  const written = await browser.evaluate(`[...FS.readFile('/${venue}').slice(0, 3)].concat(!!korvaloLoad.decodedAgain[${JSON.stringify(venue)}])`);
  report.venueDecoded.written = written;
  check(written[0] === 0xff && written[1] === 0xd8 && written[2] === 0xff && written[3] === false,
    `the venue is not handed over as its JPEG where the bitmap cannot be used: ${JSON.stringify(written)}`);
});

named('the match is heard', async () => {
  const { browser } = t;
  report.soundAfterTaps = await browser.evaluate('Module.SDL2.audioContext.state');
  check(report.soundAfterTaps === 'running', `after the taps the sound is ${report.soundAfterTaps}, not running`);
  // And it is heard: the whistle and the crowd the phone made.
  // Listened to for up to three seconds: a loaded machine may start the output late.
  report.soundPeak = 0;
  for (let tries = 0; tries < 5 && !(report.soundPeak > 0.01); ++tries)
    report.soundPeak = +(await soundPeak(browser, 600)).toFixed(3);
  check(report.soundPeak > 0.01, `the match is silent (loudest sample ${report.soundPeak})`);
});

named('a launched player moves the ball', async () => {
  const { browser, road } = t;
  const ball = road.match.bodies.ball, striker = road.match.bodies.home3;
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
    moved = findDisc(t.kickoff, ball.x, ball.y, 20, later);
    distance = moved.meanDifference < 20 ? Math.hypot(moved.x - ball.x, moved.y - ball.y) : 0;
  }
  report.ballMoved = { from: [ball.x, ball.y], to: [moved.x, moved.y], matchDifference: +moved.meanDifference.toFixed(1) };
  check(distance >= kBallMoved,
    `the ball did not move: best match of the kick-off ball in web-match-later.png at ` +
    `(${moved.x}, ${moved.y}), mean difference ${moved.meanDifference.toFixed(1)}`);
});

// The pause overlay's two buttons, compared with the desktop's.
function pauseButtons() {
  const desktopPause = desktopShot('desktop-pause.png');
  const resume = textAt(t.road.pause, 'Resume'), quit = textAt(t.road.pause, 'Quit match');
  const pausedLike = (shot) => Math.max(compare(shot, desktopPause, buttonRegion(resume)).mean,
    compare(shot, desktopPause, buttonRegion(quit)).mean);
  return { resume, quit, pausedLike };
}

named('hidden: no physics step, shown again paused', async () => {
  const { browser } = t;
  const { resume, pausedLike } = pauseButtons();
  // Put away: another tab in front hides this page for three seconds. Shown again, the match
  // waits under its pause overlay. The page counts the physics steps the world took: none
  // from the moment it was hidden to long after it came back.
  await browser.waitFor('Module.korvaloSteps > 0', 10000, 'the match to step');
  await browser.evaluate(`window.seen = []; document.addEventListener('visibilitychange', () => window.seen.push(
    [document.visibilityState, Module.korvaloFrames, Module.korvaloSteps]))`);
  const { targetId: other } = await browser.send('Target.createTarget', { url: 'about:blank', background: true });
  await browser.send('Target.activateTarget', { targetId: other });
  report.hidden = await browser.evaluate('document.visibilityState');
  report.soundWhileHidden = await browser.evaluate('Module.SDL2.audioContext.state');
  await sleep(3000);
  await browser.send('Target.activateTarget', { targetId: browser.targetId });
  await browser.send('Target.closeTarget', { targetId: other });
  await browser.waitFor('document.visibilityState === "visible"', 5000, 'the page to be shown again');
  await settle(browser, 10);
  save('web-shown-again.png', await browser.screenshot());
  await sleep(1200);  // a match that ran would have stepped some 70 times by now
  const waited = save('web-shown-waited.png', await browser.screenshot());
  const seen = await browser.evaluate('seen');
  const hiddenAt = seen.find((s) => s[0] === 'hidden');
  const stepsNow = await browser.evaluate('Module.korvaloSteps');
  report.shownAgain = { pauseButtons: +pausedLike(waited).toFixed(2),
    stepsSinceHidden: hiddenAt ? stepsNow - hiddenAt[2] : null,
    sound: await browser.evaluate('Module.SDL2.audioContext.state'),
    soundResting: await browser.evaluate('!!Module.korvaloSoundResting'), visibility: seen };
  check(report.hidden === 'hidden', `another tab in front leaves the game's page ${report.hidden}`);
  check(report.soundWhileHidden !== 'running', 'the sound goes on while the page is hidden');
  check(hiddenAt, `the page never told of being hidden: ${JSON.stringify(seen)}`);
  check(report.shownAgain.stepsSinceHidden === 0,
    `the match took ${report.shownAgain.stepsSinceHidden} physics steps from being hidden until after it came back`);
  check(report.shownAgain.pauseButtons <= kMenuMeanLimit,
    `shown again, the match has no pause overlay like the desktop's (see web-shown-waited.png, desktop-pause.png)`);
  // Running again, or resting because nothing of the paused match sounds.
  check(report.shownAgain.sound === 'running' || (report.shownAgain.soundResting && report.shownAgain.sound === 'suspended'),
    `shown again, the sound is ${report.shownAgain.sound} (resting: ${report.shownAgain.soundResting})`);
  await browser.tap(resume.x, resume.y);
  await settle(browser, 20);
});

named('back in a match pauses it, the page stays', async () => {
  const { browser } = t;
  const { resume, pausedLike } = pauseButtons();
  // The back gesture during a match: the page stays and the match pauses.
  if (pausedLike(readPng(await browser.screenshot())) <= kMenuMeanLimit) {
    await browser.tap(resume.x, resume.y);
    await settle(browser, 20);
  }
  check(pausedLike(readPng(await browser.screenshot())) > kMenuMeanLimit, '"Resume" left the pause overlay up');
  const address = await browser.evaluate('location.href');
  await back(browser, 10);
  const afterBack = save('web-match-back.png', await browser.screenshot());
  report.backInMatch = { address: await browser.evaluate('location.href'), pauseButtons: +pausedLike(afterBack).toFixed(2),
    wakeLock: await browser.evaluate('({ ...Module.korvaloWakeLock })') };
  check(!report.backInMatch.wakeLock.wanted && !report.backInMatch.wakeLock.held,
    `the paused match still keeps the screen on: ${JSON.stringify(report.backInMatch.wakeLock)}`);
  check(report.backInMatch.address === address, `back during the match left the page for ${report.backInMatch.address}`);
  check(report.backInMatch.pauseButtons <= kMenuMeanLimit,
    'back during the match shows no pause overlay (see web-match-back.png, desktop-pause.png)');
});

named('a notch is kept clear of the header (16:9, top inset)', async () => {
  const { browser } = t;
  // A 16:9 phone whose notch takes the top 32 CSS pixels: the canvas starts below it, so the
  // score, the clock and the pause button are never under it; the inset is the header's blue.
  const kInset = 32;
  await resize(browser, 360, 640, 3, { top: kInset });
  const shot = save('web-safe-area-16x9.png', await browser.screenshot());
  const canvasTop = await browser.evaluate('document.getElementById("canvas").getBoundingClientRect().top');
  await resize(browser, browser.width, browser.height, browser.scale);
  report.safeArea = { canvasTop, inset: pixel(shot, 3, 180, kInset / 2) };
  check(canvasTop >= kInset, `the canvas starts at ${canvasTop}, under the notch's ${kInset} px (see web-safe-area-16x9.png)`);
  check(near(report.safeArea.inset, kHeaderBlue), `the notch's strip is ${report.safeArea.inset} (see web-safe-area-16x9.png)`);
});

named('landscape in a match: the notice, no frames, no steps', async () => {
  const { browser } = t;
  const { resume, pausedLike } = pauseButtons();
  // From a running match: turned, it pauses behind the notice and takes neither frames nor steps.
  await browser.tap(resume.x, resume.y);
  await settle(browser, 20);
  const running = pausedLike(readPng(await browser.screenshot())) > kMenuMeanLimit;
  await turnToLandscape(browser);
  save('web-landscape-match.png', await browser.screenshot());
  report.landscapeMatch = { runningBefore: running, ...(await framesWhileResting(browser)) };
  await turnToPortrait(browser);
  await settle(browser, 10);
  const after = save('web-landscape-match-back.png', await browser.screenshot());
  report.landscapeMatch.pausedAfter = pausedLike(after) <= kMenuMeanLimit;
  check(running, 'the match did not resume before it was turned');
  check(report.landscapeMatch.frames === 0 && report.landscapeMatch.steps === 0,
    `behind the notice the match ran ${report.landscapeMatch.frames} frames and ${report.landscapeMatch.steps} steps in 1 s`);
  check(report.landscapeMatch.pausedAfter, 'turned back, the match is not paused (see web-landscape-match-back.png)');
});

named('the quit match is kept as a replay and plays again', async () => {
  const { browser } = t;
  const { quit } = pauseButtons();
  await browser.tap(quit.x, quit.y);
  await settle(browser, 20);
  // Replays. The quit match is kept in the browser's documents, as the desktop keeps its
  // own; the web build plays it again to the same end. Each build's replay is played by
  // the other too: whether they agree bit for bit is reported, not required (their maths
  // libraries differ), but each must verify its own.
  const webReplay = t.webReplay = '/documents/replays/replay-000001.json';
  // The first match is played: now the page asks the browser to keep its storage.
  report.storageAfterMatch = await browser.evaluate('({ ...Module.korvaloStorage })');
  check(report.storageAfterMatch.asked, 'after the first match the page did not ask to keep its storage');
  check(await browser.evaluate(`FS.analyzePath(${JSON.stringify(webReplay)}).exists`),
    `the quit match left no replay at ${webReplay}`);
  const webBytes = t.webBytes = Buffer.from(await browser.evaluate(`Array.from(FS.readFile(${JSON.stringify(webReplay)}))`));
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
});

named('the replay list: "Save file" and "Open file"', async () => {
  const { browser, road } = t;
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
  report.replays = { ...report.replays, saved };
  const bytes = saved.length === 1 ? fs.readFileSync(path.join(downloads, saved[0])) : null;
  fs.rmSync(downloads, { recursive: true, force: true });
  check(saved.length === 1 && saved[0].startsWith('korvalo-replay-'), `"Save file" downloaded ${JSON.stringify(saved)}`);
  check(t.webBytes && bytes.equals(t.webBytes), 'the downloaded replay is not the kept one');
  await back(browser);  // the back gesture leaves the replay for the list
  await browser.page('Page.setInterceptFileChooserDialog', { enabled: true });
  const chooser = browser.event('Page.fileChooserOpened', 10000);
  await browser.tap(kOpenFile.x, kOpenFile.y);
  const { backendNodeId } = await chooser;
  await browser.page('DOM.setFileInputFiles', { files: [path.join(out, 'desktop-replay-1.json')], backendNodeId });
  await browser.waitFor('FS.analyzePath("/opened/replay.json").exists', 10000, 'the opened file in the page');
  await settle(browser, 10);
  const opened = save('web-replay-opened.png', await browser.screenshot());
  desktopRun('opened', ['goto replays', `open-file ${path.join(out, 'desktop-replay-1.json')}`,
    'frames 1', `screenshot ${out}/desktop-replay-opened.png`]);
  // Its header shows the desktop match's two flags, as the desktop's replay screen does.
  const flags = compare(opened, desktopShot('desktop-replay-opened.png'), { x0: 20, x1: 390, y0: 20, y1: 100 });
  report.replays.openedFlags = +flags.mean.toFixed(2);
  await back(browser);
  await back(browser);  // the list, then the play menu
  await back(browser);
  check(flags.mean <= kMenuMeanLimit, 'the opened replay does not show the desktop match\'s teams ' +
    '(see web-replay-opened.png, desktop-replay-opened.png)');
});

// Two people on one phone, from the main menu back to it: Play, Two players, a team each and
// Play; a finger on a player of each team at once, both held to a charge (both rings turn
// red, web-two-fingers.png beside the desktop's desktop-two-fingers.png) and let go towards
// the other's goal, and both players leave their spots. Then both people's fingers are down
// again when the page is put away: shown again, the match waits paused, and after "Resume"
// neither finger drives anything (the fingers that come next each take their side at once).
// Left from the pause with "Quit match".
named('two players: a finger each at once, the put-away lets go of both', async () => {
  const { browser } = t;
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
});

named('back in a picker closes it and stores nothing', async () => {
  const { browser, picker } = t;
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
});

named('offline reload keeps the setting and the replay', async () => {
  const { browser, picker } = t;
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
  const offlineDiff = compare(offline, t.desktopMenu);
  report.offlineMenu = { mean: +offlineDiff.mean.toFixed(2), controlled: await browser.evaluate('!!navigator.serviceWorker.controller') };
  // The install sheet's screenshots were kept with the rest of the site.
  report.offlineInstallScreens = await browser.evaluate(`Promise.all(${JSON.stringify(t.installScreens || [])}
    .map((f) => fetch(f).then((r) => r.status, () => 'failed')))`);
  check(t.installScreens && report.offlineInstallScreens.every((s) => s === 200),
    `with no network the install sheet's screenshots answer ${report.offlineInstallScreens}`);
  // The replay, in its folder, came back from IndexedDB with the other documents.
  report.replayAfterReload = await browser.evaluate(`FS.analyzePath(${JSON.stringify(t.webReplay)}).exists`);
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
});

named('the whole save: "Export" and "Import" on the progress screen', async () => {
  const { browser, picker } = t;
  // "Export" downloads every document and replay as one file; with the save then changed,
  // "Import" of that file puts it back whole and the game goes on from the main menu. A file
  // that is not a save changes nothing.
  const kExport = { x: 300, y: 1520 }, kImport = { x: 780, y: 1520 };
  await back(browser);  // the mode picker the check before left open, then the settings
  await back(browser);
  const progress = textAt(picker.mainMenu, 'Progress');
  await browser.tap(progress.x, progress.y);
  await settle(browser, 10);
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-web-downloads-'));
  await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await browser.tap(kExport.x, kExport.y);
  let saved = [];
  for (let i = 0; i < 50 && !saved.length; ++i) {
    await sleep(100);
    saved = fs.readdirSync(downloads).filter((f) => f.endsWith('.json'));
  }
  await settle(browser, 5);
  save('web-save-exported.png', await browser.screenshot());
  check(saved.length === 1 && saved[0].startsWith('korvalo-save-'), `"Export" downloaded ${JSON.stringify(saved)}`);
  const exported = path.join(out, 'web-save.json');
  fs.copyFileSync(path.join(downloads, saved[0]), exported);
  fs.rmSync(downloads, { recursive: true, force: true });
  const file = JSON.parse(fs.readFileSync(exported));
  const names = Object.keys(file.documents).sort();
  const progressBefore = await browser.evaluate('FS.readFile("/documents/progress.json", { encoding: "utf8" })');
  report.wholeSave = { exported: saved[0], documents: names };
  check(file.korvaloSave === 1 && names.includes('progress.json') && names.includes('replays/replay-000001.json'),
    `the exported save holds ${JSON.stringify(names)}`);
  // The save changed meanwhile: the progress record emptied, the replay gone.
  await browser.evaluate(`FS.writeFile('/documents/progress.json', '{}'); FS.unlink('/documents/replays/replay-000001.json')`);
  const importFile = async (file) => {
    await browser.page('Page.setInterceptFileChooserDialog', { enabled: true });
    const chooser = browser.event('Page.fileChooserOpened', 10000);
    await browser.tap(kImport.x, kImport.y);
    const { backendNodeId } = await chooser;
    await browser.page('DOM.setFileInputFiles', { files: [file], backendNodeId });
    await sleep(500);
    await settle(browser, 10);
  };
  const notASave = path.join(out, 'not-a-save.json');
  fs.writeFileSync(notASave, JSON.stringify({ korvaloSave: 1, documents: { '../x.json': {} } }));
  await importFile(notASave);
  save('web-save-refused.png', await browser.screenshot());
  report.wholeSave.refusedLeftReplayGone = !(await browser.evaluate('FS.analyzePath("/documents/replays/replay-000001.json").exists'));
  await importFile(exported);
  save('web-save-imported.png', await browser.screenshot());
  report.wholeSave.progressBack = (await browser.evaluate('FS.readFile("/documents/progress.json", { encoding: "utf8" })')) === progressBefore;
  report.wholeSave.replayBack = await browser.evaluate('FS.analyzePath("/documents/replays/replay-000001.json").exists');
  report.wholeSave.menuAfter = +compare(readPng(await browser.screenshot()), t.desktopMenu).mean.toFixed(2);
  check(report.wholeSave.refusedLeftReplayGone, 'a file that is not a save changed the documents');
  check(report.wholeSave.progressBack && report.wholeSave.replayBack,
    `"Import" did not bring the save back: ${JSON.stringify(report.wholeSave)}`);
  check(report.wholeSave.menuAfter <= kMenuMeanLimit, 'after "Import" the game is not on its main menu (see web-save-imported.png)');
});

named('a second tab waits for the first', async () => {
  const { browser } = t;
  // A second tab of the game: the message instead of the game, until the first closes.
  const second = t.second = await browser.openTab(t.server.url);
  t.tab = second;
  await second.waitFor('korvaloLoad.notice', 10000, 'the second tab to say the game is running');
  report.secondTab = { notice: await second.evaluate('korvaloLoad.notice'),
    started: await second.evaluate('!!(window.Module && Module.korvaloFrames)') };
  save('web-second-tab.png', await second.screenshot());
  check(report.secondTab.notice.startsWith(kAlreadyRunning) && !report.secondTab.started,
    `a second tab shows "${report.secondTab.notice}" (started: ${report.secondTab.started})`);
  // The first tab's page is killed (its renderer crashes): the lock it held goes with it.
  browser.page('Page.crash').catch(() => { /* the answer dies with the page: not waited for */ });
  await openMenu(second, false);
  report.secondTab.startsOnceTheFirstIsKilled = true;
  await browser.send('Target.closeTarget', { targetId: browser.targetId });  // the first tab, not the browser
});

// A test in a browser of its own (the shared tab stays as it is): its tab is the one a failing
// check's screenshot shows, and the shared one again after.
async function inBrowserOfItsOwn(options, body) {
  const tab = await Browser.launch(options);
  try {
    t.tab = tab;
    return await body(tab);
  } finally {
    await tab.close();
    t.tab = t.second;
  }
}

named('a browser without WebAssembly or WebGL is told so', async () => {
  const { browser } = t;
  report.unsupported = {};
  const bare = await browser.openTab('about:blank');
  t.tab = bare;
  await bare.page('Page.addScriptToEvaluateOnNewDocument', { source: 'delete window.WebAssembly;' });
  await bare.navigate(t.server.url);
  report.unsupported.WebAssembly = await bare.waitFor('window.korvaloLoad && korvaloLoad.notice', 10000,
    'the page\'s word on WebAssembly');
  save('web-without-WebAssembly.png', await bare.screenshot());
  await bare.close();
  check(report.unsupported.WebAssembly.includes('WebAssembly'), `without WebAssembly the page says "${report.unsupported.WebAssembly}"`);
  await inBrowserOfItsOwn({ extraArgs: ['--disable-webgl', '--disable-3d-apis'] }, async (noGl) => {
    await noGl.navigate(t.server.url);
    report.unsupported.WebGL = await noGl.waitFor('window.korvaloLoad && korvaloLoad.notice', 10000,
      'the page\'s word on WebGL');
    save('web-without-WebGL.png', await noGl.screenshot());
    check(report.unsupported.WebGL.includes('WebGL') && !(await noGl.evaluate('!!(window.Module && Module.korvaloFrames)')),
      `without WebGL the page says "${report.unsupported.WebGL}"`);
  });
});

named('the backdrop decoded on the page where its worker cannot', async () => {
  // A browser whose worker has no OffscreenCanvas (Safari before 16.4) answers the backdrop's
  // decode with nothing, as the worker does there: the page decodes the WebP itself into a
  // JPEG the game reads, and the main menu is drawn as the desktop draws it.
  await inBrowserOfItsOwn({}, async (tab) => {
    await tab.page('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
      const Real = window.Worker;
      window.Worker = function (url, options) {
        const worker = new Real(url, options), post = worker.postMessage.bind(worker);
        worker.postMessage = (m, transfer) => {
          if (!m || m.type !== 'decode') return post(m, transfer);
          window.korvaloDecodesRefused = (window.korvaloDecodesRefused || 0) + 1;
          setTimeout(() => worker.onmessage({ data: { type: 'decoded', id: m.id, bytes: null } }), 0);
        };
        return worker;
      };
    })();` });
    await tab.navigate(t.server.url);
    await openMenu(tab, false);
    const menu = save('web-menu-backdrop-on-page.png', await tab.screenshot());
    const diff = compare(menu, t.desktopMenu);
    report.backdropOnPage = { refused: await tab.evaluate('window.korvaloDecodesRefused || 0'),
      firstBytes: await tab.evaluate('Array.from(FS.readFile("/Images/background.jpg").subarray(0, 3))'),
      mean: +diff.mean.toFixed(2), differingShare: +diff.differing.toFixed(4) };
    check(report.backdropOnPage.refused === 1, `the page asked its worker to decode ${report.backdropOnPage.refused} times, not once`);
    check(report.backdropOnPage.firstBytes.join() === '255,216,255',
      `the backdrop the game read starts ${report.backdropOnPage.firstBytes}, not as a JPEG`);
    check(diff.mean <= kMenuMeanLimit && diff.differing <= kMenuDifferingLimit,
      `with the backdrop decoded on the page the main menu differs from the desktop's: mean ${diff.mean.toFixed(2)}, ` +
      `${(100 * diff.differing).toFixed(2)}% of pixels (see web-menu-backdrop-on-page.png, desktop-menu.png)`);
  });
});

named('opened in landscape: started put away, turned upright the menu', async () => {
  // The page told the game it was put away before the game's start-up steps had run: the
  // game starts put away (no frame drawn behind the notice) and draws its menu once turned.
  await inBrowserOfItsOwn({}, async (tab) => {
    await turnToLandscape(tab);
    await tab.navigate(t.server.url);
    await tab.waitFor('window.korvaloLoad && korvaloLoad.log.some((e) => e[0] === "started")', 30000,
      'the game to start');
    await sleep(1000);
    report.openedInLandscape = { resting: await tab.evaluate('!!Module.korvaloResting'),
      drawnInLandscape: await tab.evaluate('!!Module.korvaloFirstFrameMs') };
    await turnToPortrait(tab);
    await openMenu(tab, false);
    const diff = compare(save('web-menu-after-landscape-start.png', await tab.screenshot()), t.desktopMenu);
    report.openedInLandscape.menuAgainstDesktop = +diff.mean.toFixed(2);
    check(report.openedInLandscape.resting && !report.openedInLandscape.drawnInLandscape,
      `started in landscape the game ${JSON.stringify(report.openedInLandscape)}`);
    check(diff.mean <= kMenuMeanLimit, `turned upright the menu differs from the desktop's by ${diff.mean.toFixed(2)} ` +
      '(see web-menu-after-landscape-start.png)');
  });
});

named('a fast first match: never a black pitch', async () => {
  // A first visit (a fresh profile, nothing made yet) whose player taps Play, Quick play, two
  // teams and Play as soon as the menu is up: the match is never drawn without its venue.
  const { road } = t;
  await inBrowserOfItsOwn({}, async (fresh) => {
    await fresh.navigate(t.server.url);
    await openMenu(fresh, false);
    for (const [section, text, nth] of [[road.mainMenu, 'Play', 1], [road.playMenu, 'Quick play', 1],
      [road.chooseTeams, 'Argentina', 1], [road.chooseTeams, 'Algeria', 2], [road.chooseTeams, 'Play', 1]]) {
      const at = textAt(section, text, nth);
      await fresh.tap(at.x, at.y);
      await settle(fresh, 2);
    }
    const early = save('web-fast-first-match-waiting.png', await fresh.screenshot());
    report.fastFirstMatch = { madeAtTap: await fresh.evaluate(
      'korvaloLoad.maker.made.some((m) => m.path === "Images/Fields/neighborhood_field.png")') };
    await fresh.waitFor('!Module.korvaloHeldNow', 30000, 'the match\'s pictures');
    await settle(fresh, 2);
    const shot = save('web-fast-first-match.png', await fresh.screenshot());
    const diff = compare(shot, desktopShot('desktop-match-kickoff.png'));
    report.fastFirstMatch = { ...report.fastFirstMatch, holds: await fresh.evaluate('Module.korvaloHolds || 0'),
      againstDesktop: +diff.mean.toFixed(2), earlyAgainstDesktop: +compare(early, desktopShot('desktop-match-kickoff.png')).mean.toFixed(2) };
    check(diff.mean <= kKickoffMeanLimit, `the fast first match differs from the desktop's kick-off by ` +
      `${diff.mean.toFixed(2)} (see web-fast-first-match.png, desktop-match-kickoff.png)`);
  });
});

named('a new version: said on the main menu, one tap reloads', async () => {
  // A copy of the site, served and played; then a new build of it is put up (its service
  // worker changed): the main menu says so (and a screen off the menu does not), and its one
  // tap reloads into the new version with the documents kept.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-site-'));
  fs.cpSync(site, copy, { recursive: true });
  const server = await serve(copy);
  const tab = await Browser.launch();
  try {
    t.tab = tab;
    await tab.navigate(server.url);
    await openMenu(tab, false);
    await tab.waitFor('navigator.serviceWorker.controller !== null', 20000, 'the service worker to take the page');
    for (const name of ['sw.js', 'sw.js.br', 'sw.js.gz'].filter((n) => fs.existsSync(path.join(copy, n))))
      fs.rmSync(path.join(copy, name));
    fs.writeFileSync(path.join(copy, 'sw.js'), fs.readFileSync(path.join(site, 'sw.js'), 'utf8') + '\n// the next build\n');
    await tab.evaluate('korvaloLoad.serviceWorker.update()');
    await tab.waitFor('!!korvaloLoad.home.update', 20000, 'the page to hear of the new version');
    await settle(tab, 3);
    const shown = save('web-new-version.png', await tab.screenshot());
    const bar = await tab.evaluate('(() => { const r = document.getElementById("update").getBoundingClientRect(); ' +
      'return { x: r.x + r.width / 2, y: r.y + r.height / 2, shown: getComputedStyle(document.getElementById("update")).display }; })()');
    // Off the main menu the notice is gone: a reload there could cut a match short.
    const play = textAt(t.road.mainMenu, 'Play');
    await tab.tap(play.x, play.y);
    await settle(tab, 5);
    const offMenu = await tab.evaluate('getComputedStyle(document.getElementById("update")).display');
    await back(tab);
    await tab.evaluate('window.beforeTheNewVersion = true');
    const loaded = tab.event('Page.loadEventFired', 20000);
    await tab.page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: bar.x, y: bar.y }] });
    await sleep(60);
    await tab.page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await loaded;
    await openMenu(tab, false);
    report.newVersion = { shownOnMenu: bar.shown, offMenu, reloaded: !(await tab.evaluate('!!window.beforeTheNewVersion')),
      newWorker: await tab.evaluate('fetch("sw.js").then((r) => r.text()).then((t) => t.includes("the next build"))'),
      menuAgainstDesktop: +compare(shown, t.desktopMenu).mean.toFixed(2) };
    check(bar.shown === 'block', 'the main menu does not say a new version is ready (see web-new-version.png)');
    check(offMenu === 'none', 'off the main menu the new version is still offered');
    check(report.newVersion.reloaded && report.newVersion.newWorker, `the tap did not reload into the new version: ${JSON.stringify(report.newVersion)}`);
  } finally {
    await tab.close();
    await server.close();
    fs.rmSync(copy, { recursive: true, force: true });
    t.tab = t.second;
  }
});

named('the page threw nothing', async () => {
  check(t.problems.length === 0, `the page threw: ${t.problems.join(' | ')}`);
});

async function main() {
  check(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site} (make web)`);
  check(fs.existsSync(desktop), `no desktop build at ${desktop}`);
  t.server = await serve(site);
  t.browser = t.tab = await Browser.launch();
  await t.browser.page('Network.enable');
  t.browser.listeners.push((m) => {
    if (m.method === 'Runtime.exceptionThrown')
      t.problems.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
  });
  const results = [];
  try {
    for (const { name, run } of checks) {
      const started = Date.now();
      try {
        await run();
        results.push({ name, passed: true });
        console.log(`  pass  ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        const file = `failure-${name.replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '')}.png`;
        try { save(file, await t.tab.screenshot()); } catch { /* the page is gone */ }
        results.push({ name, passed: false, message: e.message });
        console.log(`  FAIL  ${name}: ${e.message} (see ${file})`);
        if (!(e instanceof Failure)) console.log(e.stack);
      }
    }
  } finally {
    await t.browser.close();
    await t.server.close();
    report.checks = results;
    fs.writeFileSync(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
  }
  const failed = results.filter((r) => !r.passed);
  console.log(`screenshots and report.json in ${out}`);
  if (failed.length) {
    console.error(`browser test FAILED: ${failed.length} of ${results.length} checks: ${failed.map((r) => r.name).join('; ')}`);
    process.exit(1);
  }
  console.log(`browser test passed: all ${results.length} checks`);
}

main().catch((e) => {
  console.error(`browser test FAILED: ${e.message}`);
  if (!(e instanceof Failure)) console.error(e.stack);
  console.error(`screenshots in ${out}`);
  process.exit(1);
});

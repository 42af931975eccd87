// Figures of the web build in headless Chromium (make bench-web), each printed as one line:
//   - what the site weighs as a host sends it (brotli and gzip), and what the first menu
//     frame waits for;
//   - the first menu frame on a phone's network (10 Mbit/s, 60 ms round trip, CPU slowed 4x,
//     no cache), over fresh visits, and on the machine as it is, each against a bare WebGL
//     page served and throttled the same way in the same run;
//   - a second visit with the network off (the service worker's copy), CPU slowed 4x;
//   - what one first visit transferred in all (the service worker's install included), and
//     how long the page's worker took to make every picture and sound;
//   - the CPU an idle main menu costs, all of the browser's processes together, against a
//     static page, before and after a first tap (which starts the music);
//   - how long the copy of a competition step's documents to IndexedDB takes;
//   - the frame pacing of a match (requestAnimationFrame intervals) and its memory against a
//     bare page's WebGL frame;
//   - Lighthouse's mobile audit: performance, largest contentful paint, total blocking time,
//     time to interactive, boot-up, accessibility and SEO, each with its goal.
// The CPU throttling of the DevTools protocol slows the page's main thread; the page's worker
// and the browser's compiler threads run at the machine's speed (a phone has cores for them).
//
// Usage: node bench/web/webFigures.mjs --site build-web/site --desktop build/korvalo
//        [--runs 5] [--idle-seconds 20] [--match-seconds 10] [--only first,offline,idle,documents,match,lighthouse]
// A site of an older build (one file korvalo.data, no service worker) gets the figures it can.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { Browser, commandLine, kEverythingMade, kOffline, kUnthrottled, mb, runDesktop, serve, sleep, textAt }
  from '../../tests/web/browser.mjs';

const args = commandLine();
const site = path.resolve(args.site || 'build-web/site');
const desktop = args.desktop ? path.resolve(args.desktop) : null;
const runs = Number(args.runs || 5);
const idleSeconds = Number(args['idle-seconds'] || 20);
const matchSeconds = Number(args['match-seconds'] || 10);

const kPhone = { offline: false, latency: 60, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const kCpuSlowdown = 4;
const kViewport = { width: 390, height: 844, scale: 3 };

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const ms = (v) => `${Math.round(v)} ms`;
const points = (v) => `${v < 0 ? '' : '+'}${v.toFixed(1)} points`;
const newSite = fs.existsSync(path.join(site, 'sw.js'));

// ---- sizes --------------------------------------------------------------------------------

function sizes() {
  let raw = 0, br = 0, gz = 0;
  const rows = [];
  for (const name of fs.readdirSync(site).filter((n) => !/\.(br|gz)$/.test(n)).sort()) {
    const file = path.join(site, name);
    const body = fs.readFileSync(file);
    // What a host sends: the precompressed form when there is one; an old site, compressed now.
    const brSize = fs.existsSync(file + '.br') ? fs.statSync(file + '.br').size
      : newSite ? body.length : zlib.brotliCompressSync(body).length;
    const gzSize = fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size
      : newSite ? body.length : zlib.gzipSync(body, { level: 6 }).length;
    raw += body.length;
    br += brSize;
    gz += gzSize;
    rows.push([name, body.length, brSize, gzSize]);
  }
  for (const [name, r, b, g] of rows.sort((a, c) => c[1] - a[1]).slice(0, 8))
    console.log(`size ${name}: ${mb(r)} raw, ${mb(b)} brotli, ${mb(g)} gzip`);
  console.log(`size site (every file once): ${mb(raw)} raw, ${mb(br)} as brotli, ${mb(gz)} as gzip`);
}

// ---- visits -----------------------------------------------------------------------------------

async function launch() {
  const browser = await Browser.launch(kViewport);
  await browser.page('Network.enable');
  return browser;
}

async function throttle(tab, network, cpu) {
  await tab.page('Network.enable');
  if (network) await tab.page('Network.emulateNetworkConditions', network);
  await tab.page('Network.setCacheDisabled', { cacheDisabled: !!network && !network.offline });
  await tab.page('Emulation.setCPUThrottlingRate', { rate: cpu || 1 });
}

// Navigation to the first drawn menu frame, in ms of the page's clock.
async function firstFrame(tab, url) {
  await tab.navigate(url);
  await tab.waitFor('window.Module && Module.korvaloFirstFrameMs', 60000, 'the first drawn frame');
  return tab.evaluate('Module.korvaloFirstFrameMs');
}

// The anchor of the first frame: a bare page that makes a WebGL canvas the game's size, clears
// it to the menu's green and notes the time of the frame after, served and throttled alike.
const kBareWebGlPage = `<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1"><title>bare</title></head>
<body style="margin:0;background:#174a2b"><canvas id="c" width="1080" height="1920" style="width:100vw"></canvas>
<script>
  const gl = document.getElementById('c').getContext('webgl');
  gl.clearColor(0.09, 0.29, 0.17, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(() => { window.Module = { korvaloFirstFrameMs: performance.now() }; });
</script></body></html>
`;

async function bareFirstFrames(network, cpu) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-bare-'));
  fs.writeFileSync(path.join(dir, 'index.html'), kBareWebGlPage);
  const server = await serve(dir);
  const times = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const browser = await launch();
      try {
        await throttle(browser, network, cpu);
        times.push(await firstFrame(browser, server.url));
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  return times;
}

async function firstVisits(server) {
  for (const [label, network, cpu] of [['phone network, CPU 4x, no cache', kPhone, kCpuSlowdown],
    ['this machine, no cache', kUnthrottled, 1]]) {
    const times = [], steps = [];
    const throttled = network === kPhone;
    for (let i = 0; i < runs; ++i) {
      const browser = await launch();
      try {
        await throttle(browser, network, cpu);
        const first = await firstFrame(browser, server.url);
        times.push(first);
        if (i === 0) {
          // What had arrived by the first frame, as the page's resource timing counts it.
          const [bytes, ends] = await browser.evaluate(`(() => {
            const all = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
              .filter((e) => e.responseEnd <= ${first});
            return [all.reduce((a, e) => a + (e.transferSize || e.encodedBodySize || 0), 0),
              all.map((e) => [e.name.split('/').pop().replace(/\.[0-9a-f]{10}\./, '.') || 'page', Math.round(e.responseEnd)])];
          })()`);
          console.log(`first visit (${label}): ${mb(bytes)} transferred by the first frame` +
            `${throttled ? ' (goal: at most 1.000 MB)' : ''}; arrived [file, ms]: ` + JSON.stringify(ends));
          if (newSite) steps.push(await browser.evaluate('JSON.stringify(korvaloLoad.log)'));
        }
      } finally {
        await browser.close();
      }
    }
    console.log(`first menu frame (${label}): median ${ms(percentile(times, 50))}, worst ${ms(Math.max(...times))} ` +
      `over ${runs} fresh visits${steps.length ? `; steps of the first [name, ms]: ${steps[0]}` : ''}`);
    const bare = await bareFirstFrames(network, cpu);
    const ratio = percentile(times, 50) / percentile(bare, 50);
    console.log(`first frame of a bare WebGL page (${label}): median ${ms(percentile(bare, 50))}, worst ` +
      `${ms(Math.max(...bare))} over ${runs} fresh visits; the game's first menu frame is ${ratio.toFixed(2)}x it` +
      `${throttled ? ' (goal: at most 2.5x)' : ''}`);
  }
}

// One whole first visit, then visits with the network off.
async function wholeVisitAndOffline(server) {
  if (!newSite) {
    console.log('second visit with the network off: this site has no service worker');
    return;
  }
  const browser = await launch();
  try {
    const before = server.sent();
    await throttle(browser, null, 1);
    await firstFrame(browser, server.url);
    await browser.waitFor('navigator.serviceWorker.controller !== null', 60000, 'the service worker');
    await browser.waitFor(kEverythingMade, 120000, 'every picture and sound');
    await sleep(1000);
    const timings = await browser.evaluate('korvaloLoad.maker.timings');
    const made = timings.filter((t) => t.how === 'made');
    const venue = timings.findIndex((t) => t.job === 'venue neighborhood');
    console.log(`first visit in all: ${mb(server.sent() - before)} transferred (page, service worker's copy, flags)`);
    console.log(`made on the phone: ${made.length} jobs, ${ms(made.reduce((a, t) => a + t.ms, 0))} of the worker in all ` +
      `(painting ${ms(made.reduce((a, t) => a + t.paintMs, 0))}); the default venue after ` +
      `${ms(timings.slice(0, venue + 1).reduce((a, t) => a + t.ms, 0))}; slowest ` +
      `${made.sort((a, b) => b.ms - a.ms).slice(0, 3).map((t) => `${t.job} ${ms(t.ms)}`).join(', ')}`);
    let tab = browser;
    for (const cpu of [kCpuSlowdown, 1]) {
      const times = [];
      let steps = null;
      for (let i = 0; i < Math.max(3, Math.min(runs, 5)); ++i) {
        // A new tab once the old one is closed: the documents' lock is free, nothing is in memory.
        await browser.send('Target.closeTarget', { targetId: tab.targetId });
        tab = await browser.openTab('about:blank');
        await throttle(tab, kOffline, cpu);
        const sent = server.sent();
        times.push(await firstFrame(tab, server.url));
        if (server.sent() !== sent) throw new Error('the offline visit reached the server');
        steps = await tab.evaluate('JSON.stringify(korvaloLoad.log)');
      }
      console.log(`second visit, network off, CPU ${cpu === 1 ? 'as it is' : `${cpu}x`}: first menu frame median ` +
        `${ms(percentile(times, 50))}${cpu === kCpuSlowdown ? ' (goal: at most 700 ms)' : ''}, worst ` +
        `${ms(Math.max(...times))} over ${times.length} visits; steps of the last [name, ms]: ${steps}`);
    }
  } finally {
    await browser.close();
  }
}

// ---- idle CPU -------------------------------------------------------------------------------

async function cpuShare(browser) {
  const before = browser.cpuTimes(), t0 = Date.now();
  await sleep(idleSeconds * 1000);
  return Browser.cpuShare(before, browser.cpuTimes(), (Date.now() - t0) / 1000);
}

async function idleCpu(server) {
  // One browser for both, measured once its own start-up work has settled.
  const staticPage = 'data:text/html,<body style="margin:0;background:%23174a2b"><h1 style="color:white">Korvalo</h1></body>';
  const browser = await launch();
  try {
    await browser.navigate(staticPage);
    // A fresh browser works on its own for the best part of a minute after it starts.
    await sleep(45000);
    const bareShare = await cpuShare(browser);
    console.log(`idle CPU, static page: ${bareShare.toFixed(1)}% of a core (all browser processes)`);
    await firstFrame(browser, server.url);
    if (newSite) await browser.waitFor(kEverythingMade, 120000, 'every picture and sound');
    await sleep(5000);
    const untouched = await cpuShare(browser);
    const frames = await browser.evaluate('Module.korvaloFrames');
    console.log(`idle CPU, main menu before any tap: ${untouched.toFixed(1)}% of a core (all browser processes), ` +
      `the static page ${bareShare.toFixed(1)}% (${points(untouched - bareShare)}; goal: at most +1 point); ` +
      `game frames run so far ${frames}`);
    // A tap on the header turns the sound on (the music plays) and changes nothing else.
    await browser.tap(540, 60);
    await sleep(3000);
    const f0 = await browser.evaluate('Module.korvaloFrames');
    const touched = await cpuShare(browser);
    const f1 = await browser.evaluate('Module.korvaloFrames');
    console.log(`idle CPU, main menu after a tap (music playing, sound ${await browser.evaluate(
      'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state')}): ${touched.toFixed(1)}% of a core ` +
      `(${points(touched - bareShare)} on the static page); ` +
      `${f1 - f0} game frames in ${idleSeconds} s`);
    // What any page playing a sound costs here, for comparison: a tone through WebAudio.
    await browser.navigate(staticPage);
    await browser.tap(540, 60);
    await browser.evaluate(`(() => { const c = new AudioContext(); const o = c.createOscillator(), g = c.createGain();
      g.gain.value = 0.01; o.connect(g).connect(c.destination); o.start(); window.tone = c; })()`);
    await sleep(3000);
    console.log(`idle CPU, static page playing a tone: ${(await cpuShare(browser)).toFixed(1)}% of a core ` +
      `(sound ${await browser.evaluate('tone.state')})`);
  } finally {
    await browser.close();
  }
}

// ---- documents to IndexedDB ---------------------------------------------------------------------

async function documentCopies(server) {
  if (!newSite || !desktop) {
    console.log('documents to IndexedDB: needs a site of this build and --desktop');
    return;
  }
  // The road to a tournament's creation and its first round, as the desktop driver sees it.
  const road = ['Play', 'Tournament', 'New', 'Accept', 'Accept', 'Accept', 'Accept', 'Argentina', 'Play', 'Play'];
  const lines = ['frames 2'];
  road.forEach((text, i) => lines.push(`mark ${i}`, 'print texts', `tap-text "${text}"`, 'frames 4'));
  const seen = runDesktop(desktop, lines);
  const browser = await launch();
  try {
    await firstFrame(browser, server.url);
    await browser.waitFor(kEverythingMade, 120000, 'every picture and sound');
    const steps = [];
    for (let i = 0; i < road.length; ++i) {
      const at = textAt(seen[i], road[i]);
      const before = await browser.evaluate('Module.korvaloCopies.length');
      await browser.tap(at.x, at.y);
      await sleep(700);
      const copies = await browser.evaluate(`Module.korvaloCopies.slice(${before})`);
      if (copies.length) steps.push({ after: road[i], copies });
    }
    for (const { after, copies } of steps.filter((s) => s.copies.length > 1)) {
      const first = Math.min(...copies.map((c) => c.started));
      const last = Math.max(...copies.map((c) => c.started + c.ms));
      console.log(`documents to IndexedDB, the step after "${after}": ${copies.length} documents copied in ` +
        `${(last - first).toFixed(1)} ms from the first write to the last copy done ` +
        `(each ${copies.map((c) => `${c.path.replace('/documents/', '')} ${c.ms.toFixed(1)}`).join(', ')} ms)`);
    }
  } finally {
    await browser.close();
  }
}

// ---- a match ------------------------------------------------------------------------------------

// The memory of a tab's processes, in MB: their proportional set sizes (/proc/PID/smaps_rollup),
// so memory shared with the other processes counts by its share. The page's renderer is told
// from the browser's other renderers (its own user interface has one, larger than a bare
// page's) as the one whose memory grows when the page fills 64 MB, after the figures are
// taken; the GPU process (where SwiftShader keeps the drawing buffer and the textures) is
// given beside it.
function processMb(browser) {
  const out = [];
  for (const pid of browser.cpuTimes().keys()) {
    try {
      const type = (/--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8')) || [])[1] || 'browser';
      out.push({ pid, type, mb: Number(/Pss:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]) / 1024 });
    } catch { /* gone meanwhile */ }
  }
  return out;
}
async function tabMemory(tab) {
  await sleep(1000);
  const asFound = processMb(tab);
  await tab.page('HeapProfiler.enable');
  await tab.page('HeapProfiler.collectGarbage');
  await sleep(500);
  const collected = processMb(tab);
  await tab.evaluate('window.korvaloMark = new Uint8Array(64 << 20).fill(7), 1');
  await sleep(300);
  const marked = processMb(tab);
  await tab.evaluate('window.korvaloMark = null, 1');
  const grew = (p) => p.mb - (collected.find((q) => q.pid === p.pid) || { mb: Infinity }).mb;
  const page = marked.filter((p) => p.type === 'renderer').sort((a, b) => grew(b) - grew(a))[0];
  const at = (list) => (list.find((p) => p.pid === page.pid) || { mb: 0 }).mb;
  const gpu = (list) => list.filter((p) => p.type === 'gpu-process').reduce((sum, p) => sum + p.mb, 0);
  return { renderer: at(asFound), collected: at(collected), gpu: gpu(collected) };
}

// The anchor of a match's memory: a bare page that makes a WebGL context on a canvas of the
// game's size with the game's attributes and draws one frame, served alike.
const bareWebGlFrame = (width, height) => `<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1"><title>bare</title></head>
<body style="margin:0"><canvas id="c" width="${width}" height="${height}" style="width:100vw"></canvas>
<script>
  const gl = document.getElementById('c').getContext('webgl',
    { alpha: false, depth: false, stencil: false, antialias: false, preserveDrawingBuffer: false });
  gl.clearColor(0.09, 0.29, 0.17, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(() => requestAnimationFrame(() => { window.drawn = true; }));
</script></body></html>
`;

async function bareMemory(width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-bare-'));
  fs.writeFileSync(path.join(dir, 'index.html'), bareWebGlFrame(width, height));
  const server = await serve(dir);
  const bare = await Browser.launch();
  try {
    await bare.navigate(server.url);
    await bare.waitFor('window.drawn', 20000, 'the bare page\'s frame');
    return await tabMemory(bare);
  } finally {
    await bare.close();
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function matchPacing(server) {
  // Main menu "Play", play menu "Quick play", "Argentina" for the player, "Algeria" for the
  // computer, "Play", where the desktop driver shows them (figures-match.png shows the match).
  const road = [['Play', 1], ['Quick play', 1], ['Argentina', 1], ['Algeria', 2], ['Play', 1]];
  let points = [[540, 420], [540, 570], [273, 920], [835, 520], [810, 1830]];
  if (desktop) {
    const lines = ['frames 2'];
    road.forEach(([text, nth], i) => lines.push(`mark ${i}`, 'print texts', `tap-text "${text}" ${nth}`, 'frames 4'));
    const seen = runDesktop(desktop, lines);
    points = road.map(([text, nth], i) => {
      const at = textAt(seen[i], text, nth);
      return [at.x, at.y];
    });
  }
  const browser = await Browser.launch();
  try {
    await firstFrame(browser, server.url);
    if (newSite) await browser.waitFor(kEverythingMade, 120000, 'every picture and sound');
    for (const [x, y] of points) {
      await browser.tap(x, y);
      await sleep(400);
    }
    await sleep(1000);
    const intervals = await browser.evaluate(`new Promise((done) => {
      const times = [];
      const end = performance.now() + ${matchSeconds * 1000};
      const tick = (t) => { times.push(t); if (t < end) requestAnimationFrame(tick); else done(times); };
      requestAnimationFrame(tick);
    })`);
    const gaps = intervals.slice(1).map((t, i) => t - intervals[i]);
    const frames = await browser.evaluate('Module.korvaloFrames');
    const [width, height] = await browser.evaluate('[Module.canvas.width, Module.canvas.height]');
    const inMatch = await tabMemory(browser);
    const bare = await bareMemory(width, height);
    console.log(`match memory: the page's renderer ${inMatch.renderer.toFixed(0)} MB ` +
      `(${inMatch.collected.toFixed(0)} MB after a garbage collection), a bare page's with a ${width} x ${height} ` +
      `WebGL frame ${bare.renderer.toFixed(0)} MB (${bare.collected.toFixed(0)} MB) ` +
      `(+${(inMatch.renderer - bare.renderer).toFixed(0)} MB, +${(inMatch.collected - bare.collected).toFixed(0)} MB ` +
      `collected; goal: at most +60 MB); GPU process ${inMatch.gpu.toFixed(0)} MB against ${bare.gpu.toFixed(0)} MB`);
    console.log(`match frames: ${gaps.length} intervals over ${matchSeconds} s (game frames run so far ${frames}); ` +
      `median ${percentile(gaps, 50).toFixed(2)} ms, p99 ${percentile(gaps, 99).toFixed(2)} ms, ` +
      `worst ${Math.max(...gaps).toFixed(2)} ms`);
    fs.writeFileSync(path.join(path.dirname(site), 'figures-match.png'), await browser.screenshot());
  } finally {
    await browser.close();
  }
}

// The page audit every web team knows, Lighthouse (pinned 12.2.3, put into build-web/lighthouse
// by scripts/install-lighthouse), on its mobile profile (a mid-range phone, throttled network
// and CPU), driving the same Chromium as the other figures; each figure with its goal.
async function lighthouse(server) {
  const cli = path.resolve(path.dirname(site), 'lighthouse/node_modules/.bin/lighthouse');
  if (!fs.existsSync(cli)) {
    console.log('lighthouse: not installed (bash scripts/install-lighthouse)');
    return;
  }
  const { findChromium } = await import('../../tests/web/browser.mjs');
  const out = path.join(path.dirname(site), 'lighthouse-report.json');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-lighthouse-'));
  try {
    // Run beside this process, whose server answers it (a synchronous run would stall the server).
    const status = await new Promise((done, fail) => {
      const run = spawn(cli, [server.url, `--chrome-path=${findChromium()}`, '--quiet', '--output=json',
        `--output-path=${out}`, '--only-categories=performance,accessibility,seo',
        `--chrome-flags=--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader --user-data-dir=${profile}`],
      { stdio: ['ignore', 'ignore', 'inherit'] });
      run.on('error', fail);
      run.on('exit', done);
    });
    if (status !== 0) throw new Error(`lighthouse exited with ${status}`);
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const r = JSON.parse(fs.readFileSync(out));
  const audit = (id) => r.audits[id]?.numericValue;
  const score = (c) => r.categories[c]?.score;
  const figures = [
    ['performance', score('performance').toFixed(2), 'at least 0.90'],
    ['largest contentful paint', ms(audit('largest-contentful-paint')), 'at most 2500 ms'],
    ['total blocking time', ms(audit('total-blocking-time')), 'at most 200 ms'],
    ['time to interactive', ms(audit('interactive')), 'reported'],
    ['boot-up (script)', ms(audit('bootup-time')), 'reported'],
    ['accessibility', score('accessibility').toFixed(2), 'reported (zoom stays off: a game of drags and ' +
      'flicks would zoom under the finger)'],
    ['seo', score('seo').toFixed(2), 'reported'],
  ];
  for (const [name, value, goal] of figures) console.log(`lighthouse ${name}: ${value} (goal: ${goal})`);
  const failed = ['accessibility', 'seo'].flatMap((c) => r.categories[c].auditRefs
    .filter((a) => a.weight > 0 && r.audits[a.id].score !== null && r.audits[a.id].score < 1).map((a) => a.id));
  console.log(`lighthouse audits not passed (accessibility, seo): ${failed.join(', ') || 'none'}; report in ${out}`);
}

const parts = { first: firstVisits, offline: wholeVisitAndOffline, idle: idleCpu, documents: documentCopies,
  match: matchPacing, lighthouse };

async function main() {
  sizes();
  const server = await serve(site);
  try {
    for (const name of (args.only || Object.keys(parts).join(',')).split(',')) {
      if (!parts[name]) throw new Error(`--only: no part "${name}" (${Object.keys(parts).join(', ')})`);
      await parts[name](server);
    }
  } finally {
    await server.close();
  }
}

main().catch((e) => {
  console.error(`web figures failed: ${e.message}`);
  process.exit(1);
});

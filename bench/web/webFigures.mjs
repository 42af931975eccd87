// Figures of the web build in headless Chromium (make bench-web): what a visit transfers
// (gzip, as a web server sends it), the time from navigation to the first drawn menu frame,
// and the frame pacing of a match (requestAnimationFrame intervals).
//
// Usage: node bench/web/webFigures.mjs --site build-web/site [--runs 5] [--seconds 10]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { Browser, serve, sleep } from '../../tests/web/browser.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
const site = path.resolve(args.site || 'build-web/site');
const runs = Number(args.runs || 5);
const seconds = Number(args.seconds || 10);

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

async function main() {
  // The files a visit loads, each as gzip would send it.
  let raw = 0, gz = 0;
  for (const name of ['index.html', 'korvalo.js', 'korvalo.wasm', 'korvalo.data']) {
    const body = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(body, { level: 6 }).length;
    raw += body.length;
    gz += packed;
    console.log(`size ${name}: ${mb(body.length)} raw, ${mb(packed)} gzip`);
  }
  console.log(`size site: ${mb(raw)} raw, ${mb(gz)} gzip`);

  // Navigation to the first drawn frame, each run in a fresh browser (nothing cached).
  const server = await serve(site);
  const firsts = [];
  for (let i = 0; i < runs; ++i) {
    const browser = await Browser.launch();
    try {
      const before = server.sent();
      await browser.navigate(server.url);
      await browser.waitFor('Module.korvaloFirstFrameMs', 30000, 'the first drawn frame');
      firsts.push(await browser.evaluate('Module.korvaloFirstFrameMs'));
      if (i === 0) console.log(`transferred in one visit (gzip over HTTP): ${mb(server.sent() - before)}`);
    } finally {
      await browser.close();
    }
  }
  console.log(`first menu frame after navigation: median ${percentile(firsts, 50).toFixed(0)} ms, ` +
    `worst ${Math.max(...firsts).toFixed(0)} ms over ${runs} fresh visits`);

  // A quick match left running, its animation frames timed by the page.
  const browser = await Browser.launch();
  try {
    await browser.navigate(server.url);
    await browser.waitFor('Module.korvaloFrames >= 5', 30000, 'the menu');
    // Main menu "Play", play menu "Quick play", "Argentina" for the player, "Algeria" for the
    // computer, "Play" (canvas points of those controls; figures-match.png shows the match).
    for (const [x, y] of [[540, 420], [540, 570], [273, 920], [835, 520], [810, 1830]]) {
      await browser.tap(x, y);
      await sleep(400);
    }
    await sleep(1000);
    const intervals = await browser.evaluate(`new Promise((done) => {
      const times = [];
      const end = performance.now() + ${seconds * 1000};
      const tick = (t) => { times.push(t); if (t < end) requestAnimationFrame(tick); else done(times); };
      requestAnimationFrame(tick);
    })`);
    const gaps = intervals.slice(1).map((t, i) => t - intervals[i]);
    const frames = await browser.evaluate('Module.korvaloFrames');
    console.log(`match frames: ${gaps.length} intervals over ${seconds} s (game frames drawn so far ${frames}); ` +
      `median ${percentile(gaps, 50).toFixed(2)} ms, p99 ${percentile(gaps, 99).toFixed(2)} ms, ` +
      `worst ${Math.max(...gaps).toFixed(2)} ms`);
    fs.writeFileSync(path.join(path.dirname(site), 'figures-match.png'), await browser.screenshot());
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(`web figures failed: ${e.message}`);
  process.exit(1);
});

// What the page's JavaScript allocates while a match runs: the road of webFigures.mjs's match
// (Play, Quick play, two teams, Play), then a few seconds of the match under V8's sampling heap
// profiler, counting what the collections took away too; prints the JS heap's growth over the
// window and the functions that allocated most, by bytes a second. The sampler sees the JS heap
// only: an ArrayBuffer's bytes lie outside it, and --dump 1 shows them (Chromium's allocators,
// as found and after a collection: partition_alloc/partitions/array_buffer).
//
// Usage: node bench/web/matchAllocations.mjs --site build-web/site [--desktop build/korvalo]
//        [--seconds 5] [--top 25] [--dump 1 [--at first|made|match] [--gc-first 1]]
import path from 'node:path';
import { Browser, commandLine, kEverythingMade, runDesktop, serve, sleep, textAt } from '../../tests/web/browser.mjs';

const args = commandLine();
const site = path.resolve(args.site || 'build-web/site');
const seconds = Number(args.seconds || 5);
const top = Number(args.top || 25);

const road = [['Play', 1], ['Quick play', 1], ['Argentina', 1], ['Algeria', 2], ['Play', 1]];
let points = [[540, 420], [540, 570], [273, 920], [835, 520], [810, 1830]];
if (args.desktop) {
  const lines = ['frames 2'];
  road.forEach(([text, nth], i) => lines.push(`mark ${i}`, 'print texts', `tap-text "${text}" ${nth}`, 'frames 4'));
  const seen = runDesktop(path.resolve(args.desktop), lines);
  points = road.map(([text, nth], i) => { const at = textAt(seen[i], text, nth); return [at.x, at.y]; });
}

// Chromium's own account of a renderer's memory (memory-infra): the size of each allocator,
// two levels deep, by process id, from one detailed dump of every process.
async function memoryDump(browser) {
  const events = [];
  const l = (m) => { if (m.method === 'Tracing.dataCollected' && !m.sessionId) events.push(...m.params.value); };
  browser.listeners.push(l);
  await browser.send('Tracing.start', { traceConfig: { includedCategories: ['disabled-by-default-memory-infra'],
    memoryDumpConfig: { triggers: [] } }, transferMode: 'ReportEvents' });
  await browser.send('Tracing.requestMemoryDump', { levelOfDetail: 'detailed' });
  const complete = new Promise((r) => { const c = (m) => { if (m.method === 'Tracing.tracingComplete') r(); }; browser.listeners.push(c); });
  await browser.send('Tracing.end');
  await complete;
  browser.listeners = browser.listeners.filter((x) => x !== l);
  const byPid = new Map();
  for (const e of events) {
    const allocators = e.args && e.args.dumps && e.args.dumps.allocators;
    if (!allocators) continue;
    const sizes = byPid.get(e.pid) || new Map();
    for (const [name, d] of Object.entries(allocators)) {
      if ((name.split('/').length > 2 && !/^(partition_alloc\/partitions|blink_objects|v8\/main)/.test(name)) || name.split('/').length > 4 || !d.attrs || !d.attrs.size) continue;
      sizes.set(name, parseInt(d.attrs.size.value, 16) / 1048576);
    }
    byPid.set(e.pid, sizes);
  }
  return byPid;
}

// --dump 1: Chromium's dumps of every process as found and after a collection, in place of
// the profile; --at first|made|match says when (the first frame, everything made, the match).
async function dumps(browser) {
  const asFound = await memoryDump(browser);
  await browser.page('HeapProfiler.enable');
  await browser.page('HeapProfiler.collectGarbage');
  await sleep(500);
  const collected = await memoryDump(browser);
  for (const [p, sizes] of asFound) {
    const after = collected.get(p) || new Map();
    const rows = [...sizes].filter(([n, v]) => !n.startsWith('shared_memory') && (v > 0.3 || Math.abs(v - (after.get(n) || 0)) > 0.2));
    if (!rows.length) continue;
    console.log(`process ${p}:`);
    for (const [n, v] of rows.sort((a, b) => b[1] - a[1]))
      console.log(`  ${n.padEnd(50)} ${v.toFixed(2).padStart(8)} MB as found, ${(after.get(n) || 0).toFixed(2).padStart(8)} MB collected`);
  }
  process.exit(0);
}
const at = args.at || 'match';

const server = await serve(site);
const browser = await Browser.launch();
try {
  await browser.navigate(server.url);
  await browser.waitFor('window.Module && Module.korvaloFirstFrameMs', 60000, 'the first drawn frame');
  if (args.dump && at === 'first') await dumps(browser);
  await browser.waitFor(kEverythingMade, 120000, 'every picture and sound');
  if (args.dump && at === 'made') { await sleep(2000); await dumps(browser); }
  // --gc-first 1: a collection before the road, so that what a match leaves is told from what
  // the start left.
  if (args['gc-first']) {
    await browser.page('HeapProfiler.enable');
    await browser.page('HeapProfiler.collectGarbage');
  }
  for (const [x, y] of points) {
    await browser.tap(x, y);
    await sleep(400);
  }
  await sleep(1000);
  if (args.dump) { await sleep(seconds * 1000); await dumps(browser); }
  await browser.page('HeapProfiler.enable');
  await browser.page('HeapProfiler.collectGarbage');
  const frames0 = await browser.evaluate('Module.korvaloFrames');
  await browser.page('HeapProfiler.startSampling', {
    samplingInterval: 512, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true });
  const usage = [];
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    usage.push((await browser.page('Runtime.getHeapUsage')).usedSize);
    await sleep(100);
  }
  const { profile } = await browser.page('HeapProfiler.stopSampling');
  const frames = (await browser.evaluate('Module.korvaloFrames')) - frames0;
  // Self bytes per function (name, script, line), from the sampled allocation tree.
  const bySite = new Map();
  let total = 0;
  const walk = (node, stack) => {
    const f = node.callFrame;
    const here = `${f.functionName || '(anonymous)'} ${path.basename(f.url || '')}:${f.lineNumber + 1}`;
    const self = node.selfSize || 0;
    total += self;
    if (self) {
      const row = bySite.get(here) || { bytes: 0, callers: new Map() };
      row.bytes += self;
      const caller = stack.slice(-3).join(' < ');
      row.callers.set(caller, (row.callers.get(caller) || 0) + self);
      bySite.set(here, row);
    }
    for (const child of node.children || []) walk(child, [...stack, here]);
  };
  walk(profile.head, []);
  let rises = 0;
  for (let i = 1; i < usage.length; ++i) if (usage[i] > usage[i - 1]) rises += usage[i] - usage[i - 1];
  console.log(`match allocations over ${seconds} s, ${frames} game frames: sampled ${(total / 1048576).toFixed(2)} MB ` +
    `(${(total / seconds / 1024).toFixed(0)} KB/s, ${(total / Math.max(1, frames)).toFixed(0)} B a frame); ` +
    `JS heap rose ${(rises / 1048576).toFixed(2)} MB, from ${(usage[0] / 1048576).toFixed(2)} to ` +
    `${(usage[usage.length - 1] / 1048576).toFixed(2)} MB`);
  for (const [here, row] of [...bySite].sort((a, b) => b[1].bytes - a[1].bytes).slice(0, top)) {
    const caller = [...row.callers].sort((a, b) => b[1] - a[1])[0][0];
    console.log(`  ${(row.bytes / seconds / 1024).toFixed(1).padStart(8)} KB/s  ${here}   <- ${caller}`);
  }
} finally {
  await browser.close();
  await server.close();
}

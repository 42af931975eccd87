// The long tasks of the page's main thread on a first visit: a
// Chromium performance trace of the phone profile (10 Mbit/s, 60 ms round trip, CPU slowed
// 4x, no cache) from navigation to a second after the first menu frame. Each task of 50 ms
// or more is listed with its start, its length and what took most of it (the game's own
// start-up steps are marked with the page's User Timing, "korvalo ..." measures); the sum
// of their parts over 50 ms is about the blocking time Lighthouse counts. The steps are
// listed as name start+length, in ms.
//
// Usage: node bench/web/longTasks.mjs --site build-web/site [--runs 3] [--cpu 4] [--no-network 1]
//        [--long 50] [--after 1500] [--trace FILE.json]   (--after: ms traced past the first frame)
import fs from 'node:fs';
import { Browser, commandLine, serve, sleep } from '../../tests/web/browser.mjs';

const args = commandLine();
const site = args.site || 'build-web/site';
const runs = Number(args.runs || 3);
const cpu = Number(args.cpu || 4);
const kPhone = { offline: false, latency: 60, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
// Lighthouse's simulated run counts each task of an unthrottled page four times as long:
// --cpu 1 --long 12.5 lists what it would count.
const kLong = Number(args.long || 50);

const kCategories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute',
  'blink.user_timing', 'toplevel', 'loading', 'gpu'].join(',');

async function trace(server, keep) {
  const browser = await Browser.launch({ width: 390, height: 844, scale: 3 });
  try {
    await browser.page('Network.enable');
    if (!args['no-network']) await browser.page('Network.emulateNetworkConditions', kPhone);
    await browser.page('Network.setCacheDisabled', { cacheDisabled: true });
    await browser.page('Emulation.setCPUThrottlingRate', { rate: cpu });
    const events = [];
    browser.listeners.push((m) => { if (m.method === 'Tracing.dataCollected') events.push(...m.params.value); });
    await browser.send('Tracing.start', { traceConfig: { includedCategories: kCategories.split(',') },
      transferMode: 'ReportEvents' });
    await browser.navigate(server.url);
    await browser.waitFor('window.Module && Module.korvaloFirstFrameMs', 60000, 'the first drawn frame');
    const first = await browser.evaluate('Module.korvaloFirstFrameMs');
    await sleep(Number(args.after || 1500));
    const done = new Promise((r) => browser.listeners.push((m) => { if (m.method === 'Tracing.tracingComplete') r(); }));
    await browser.send('Tracing.end');
    await done;
    if (keep) fs.writeFileSync(keep, JSON.stringify({ traceEvents: events }));
    return { events, first };
  } finally {
    await browser.close();
  }
}

// The renderer's main thread of the page: the one whose navigation loaded the site.
function mainThread(events, url) {
  const start = events.find((e) => e.name === 'navigationStart' && e.args?.data?.documentLoaderURL?.startsWith(url));
  return { pid: start.pid, tid: start.tid, start: start.ts };
}

function describe(task, inside, marks) {
  // The largest few events inside, one level down from the task, by their own names.
  const parts = inside.filter((e) => e !== task && e.dur >= 5000)
    .map((e) => {
      const d = e.args?.data || {};
      const what = d.functionName || d.url?.split('/').pop() || d.type || '';
      return [`${e.name}${what ? ` ${what}` : ''}`, e.dur / 1000];
    })
    .sort((a, b) => b[1] - a[1]).slice(0, 4);
  const during = marks.filter((m) => m.ts >= task.ts && m.ts < task.ts + task.dur)
    .map((m) => `${m.name} ${Math.round(m.dur / 1000)}`);
  return `${parts.map(([n, d]) => `${n} ${Math.round(d)}`).join(', ')}${during.length ? ` | ${during.join(', ')}` : ''}`;
}

async function main() {
  const server = await serve(site);
  try {
    for (let run = 0; run < runs; ++run) {
      const { events, first } = await trace(server, run === 0 ? args.trace : null);
      const main = mainThread(events, server.url);
      const own = events.filter((e) => e.pid === main.pid && e.tid === main.tid);
      const start = main.start;
      const tasks = own.filter((e) => e.name === 'RunTask' && e.ph === 'X' && e.dur >= kLong * 1000 && e.ts >= start);
      // The page's own measures (performance.measure) come as async begin/end pairs.
      const begins = new Map(), marks = [];
      for (const e of events.filter((x) => x.cat === 'blink.user_timing' && x.name.startsWith('korvalo'))) {
        if (e.ph === 'b') begins.set(e.name + e.id2?.local + e.id, e);
        else if (e.ph === 'e') {
          const b = begins.get(e.name + e.id2?.local + e.id);
          if (b) marks.push({ name: e.name, ts: b.ts, dur: e.ts - b.ts });
        }
      }
      let blocking = 0;
      console.log(`run ${run + 1}: first menu frame ${Math.round(first)} ms; tasks of ${kLong} ms or more ` +
        `(start ms, length ms: what):`);
      for (const t of tasks) {
        blocking += t.dur / 1000 - kLong;
        const inside = own.filter((e) => e.ph === 'X' && e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur && e.dur < t.dur);
        console.log(`  ${Math.round((t.ts - start) / 1000)}, ${Math.round(t.dur / 1000)}: ${describe(t, inside, marks)}`);
      }
      console.log(`  ${tasks.length} long tasks, ${Math.round(blocking)} ms over ${kLong} ms in all; game's steps: ` +
        marks.map((m) => `${m.name.replace('korvalo ', '')} ${Math.round((m.ts - start) / 1000)}+` +
          `${Math.round(m.dur / 1000)}`).join(', '));
    }
  } finally {
    await server.close();
  }
}

main().catch((e) => {
  console.error(`long tasks failed: ${e.stack}`);
  process.exit(1);
});

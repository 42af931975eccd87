// What the browser test and the web figures share: a static server on 127.0.0.1, headless
// Chromium driven through the DevTools protocol over a pipe (no npm packages), the page's
// states both wait for, the headless desktop driver and what it prints, a PNG reader and an
// image comparison. Node's standard library only.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

// The site is served by the same server as make serve-web: precompressed files with their
// Content-Encoding and the cache lifetimes a production host gives them.
export { serve } from '../../tools/webpack/serve.mjs';
// Their command lines are read as make serve-web's is.
export { commandLine, mb } from '../../tools/webpack/serve.mjs';

// How long a screen just come on view takes no taps (the game's own hold, with a margin).
const kTapHoldMs = 320;

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium found (scripts/install-deps --web installs it)');
}

// One page of the browser (a tab), with its own DevTools session.
export class Tab {
  constructor(browser, session, width, height) {
    this.browser = browser;
    this.session = session;
    this.width = width;
    this.height = height;
  }

  static async open(browser, { url = 'about:blank', width, height, scale, touch = true }) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(browser, sessionId, width, height);
    tab.targetId = targetId;
    await tab.page('Page.enable');
    await tab.page('Runtime.enable');
    await tab.page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: true });
    if (touch) await tab.page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    if (url !== 'about:blank') await tab.navigate(url);
    return tab;
  }

  page(method, params) { return this.browser.send(method, params, this.session); }

  // Waits for an event of the page, such as Page.loadEventFired.
  event(method, timeoutMs = 20000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeoutMs} ms`)), timeoutMs);
      const l = (m) => {
        if (m.method !== method || m.sessionId !== this.session) return;
        clearTimeout(timer);
        this.browser.listeners = this.browser.listeners.filter((x) => x !== l);
        resolve(m.params);
      };
      this.browser.listeners.push(l);
    });
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async evaluate(expression) {
    const r = await this.page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`page script failed: ${r.exceptionDetails.text} ${expression}`);
    return r.result.value;
  }

  async navigate(url) {
    const loaded = this.event('Page.loadEventFired');
    await this.page('Page.navigate', { url });
    await loaded;
  }

  async reload({ ignoreCache = true } = {}) {
    const loaded = this.event('Page.loadEventFired');
    await this.page('Page.reload', { ignoreCache });
    await loaded;
  }

  // Polls an expression until it is truthy; its last value otherwise ends in an error.
  async waitFor(expression, timeoutMs = 20000, what = expression) {
    const start = Date.now();
    let value;
    while (Date.now() - start < timeoutMs) {
      value = await this.evaluate(expression);
      if (value) return value;
      await sleep(50);
    }
    throw new Error(`waited ${timeoutMs} ms for ${what}; last value ${JSON.stringify(value)}`);
  }

  // The whole page, or only a region of the canvas ({ x0, y0, x1, y1 } in canvas units), which
  // is quick enough to time things by.
  async screenshot(region) {
    const params = { format: 'png' };
    if (region) {
      const a = this.toPage(region.x0, region.y0), b = this.toPage(region.x1, region.y1);
      params.clip = { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y, scale: 1 };
    }
    const { data } = await this.page('Page.captureScreenshot', params);
    return Buffer.from(data, 'base64');
  }

  // A finger tap at canvas units (1080 x 1920 canvas letterboxed in the viewport). A screen
  // takes taps once it has been on view for 0.3 s, so a tap first waits that out, as the
  // desktop driver's taps do.
  async tap(x, y) {
    const p = this.toPage(x, y);
    await sleep(kTapHoldMs);
    await this.page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
    await sleep(60);
    await this.page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(60);
  }

  // A left click at canvas units, as a desktop browser's mouse gives it.
  async click(x, y) {
    const p = this.toPage(x, y);
    await sleep(kTapHoldMs);
    const common = { x: p.x, y: p.y, button: 'left', clickCount: 1 };
    await this.page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: p.x, y: p.y });
    await this.page('Input.dispatchMouseEvent', { type: 'mousePressed', buttons: 1, ...common });
    await sleep(60);
    await this.page('Input.dispatchMouseEvent', { type: 'mouseReleased', buttons: 0, ...common });
    await sleep(60);
  }

  toPage(x, y) {
    const scale = Math.min(this.width / 1080, this.height / 1920);
    const left = (this.width - 1080 * scale) / 2, top = (this.height - 1920 * scale) / 2;
    return { x: left + x * scale, y: top + y * scale };
  }

  async close() { await this.browser.send('Target.closeTarget', { targetId: this.targetId }); }
}

// Headless Chromium, talked to over --remote-debugging-pipe. The browser is also its first
// tab (the methods of Tab), the phone's viewport with touch; openTab() opens more.
export class Browser extends Tab {
  static async launch({ width = 540, height = 960, scale = 2, extraArgs = [] } = {}) {
    const b = new Browser(null, null, width, height);
    b.browser = b;
    b.scale = scale;
    b.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${b.profile}`,
      '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--mute-audio',
      '--hide-scrollbars', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      `--window-size=${width},${height}`, ...extraArgs, 'about:blank',
    ];
    // The page is our own site on 127.0.0.1; CI containers often lack what the sandbox needs.
    args.unshift('--no-sandbox');
    b.proc = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    b.log = '';
    b.proc.stderr.on('data', (d) => { b.log = (b.log + d).slice(-4000); });
    b.out = b.proc.stdio[3];
    b.out.on('error', () => { /* Chromium is gone; its exit fails what was waiting */ });
    b.nextId = 1;
    b.pending = new Map();
    b.listeners = [];
    let buffer = Buffer.alloc(0);
    b.proc.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString());
        buffer = buffer.subarray(end + 1);
        b.dispatch(message);
      }
    });
    b.exited = new Promise((r) => b.proc.on('exit', (code) => {
      // Whatever was still waiting for an answer fails with what Chromium said last.
      for (const { reject, method } of b.pending.values())
        reject(new Error(`${method}: chromium exited (${code}): ${b.log.trim().split('\n').slice(-3).join(' | ')}`));
      b.pending.clear();
      r(code);
    }));
    b.proc.on('error', (e) => { b.log += `\n${e.message}`; });
    const first = await Tab.open(b, { width, height, scale });
    b.session = first.session;
    b.targetId = first.targetId;
    return b;
  }

  // Another tab of the same browser (the same profile: storage, service worker, locks).
  openTab(url, { width = this.width, height = this.height, scale = this.scale, touch = true } = {}) {
    return Tab.open(this, { url, width, height, scale, touch });
  }

  dispatch(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    for (const l of this.listeners) l(message);
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer from chromium within 60 s`));
      }, 60000);
      const done = (f) => (v) => { clearTimeout(timer); f(v); };
      this.pending.set(id, { resolve: done(resolve), reject: done(reject), method });
      this.out.write(JSON.stringify(message) + '\0');
    });
  }

  // CPU seconds (user and system) used so far by each of the browser's processes, by pid.
  cpuTimes() {
    const parents = new Map(), times = new Map();
    for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
      try {
        const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        parents.set(Number(pid), Number(fields[1]));
        times.set(Number(pid), Number(fields[11]) + Number(fields[12]));
      } catch { /* gone meanwhile */ }
    }
    const ours = new Set([this.proc.pid]);
    for (let grew = true; grew;) {
      grew = false;
      for (const [pid, parent] of parents)
        if (!ours.has(pid) && ours.has(parent)) { ours.add(pid); grew = true; }
    }
    const seconds = new Map();
    for (const pid of ours) seconds.set(pid, (times.get(pid) || 0) / 100);  // clock ticks of 1/100 s (USER_HZ)
    return seconds;
  }

  // The share of one core the browser's processes used between two cpuTimes() (a process
  // that ended meanwhile is left out, one that started counts whole).
  static cpuShare(before, after, seconds) {
    let used = 0;
    for (const [pid, t] of after) used += t - (before.get(pid) || 0);
    return (100 * used) / seconds;
  }

  async close() {
    try { await this.send('Browser.close'); } catch { /* already gone */ }
    const timer = setTimeout(() => this.proc.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(timer);
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

export function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

// ---- the page's states -------------------------------------------------------------------

// True once the page's worker has made every picture and sound (or found it in the cache).
export const kEverythingMade = 'window.korvaloLoad && korvaloLoad.maker && korvaloLoad.maker.jobs && ' +
  'korvaloLoad.maker.queue.length === 0 && !korvaloLoad.maker.busy';
// Network.emulateNetworkConditions: no network at all, and the machine's own speed.
export const kOffline = { offline: true, latency: 0, downloadThroughput: 0, uploadThroughput: 0 };
export const kUnthrottled = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };

// ---- the headless desktop driver --------------------------------------------------------

// A failed check, told apart from a fault of the script itself.
export class Failure extends Error {}

// Runs the desktop build headless on a script of lines, with documents of its own that are
// gone afterwards, and gives the sections of what it printed (parseDriver). scriptFile keeps
// the script there instead; documents(folder) reads what the run left before it goes.
export function runDesktop(desktop, lines, { seed = 1, scriptFile, documents } = {}) {
  const docs = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-web-driver-'));
  const script = scriptFile || path.join(docs, 'script.txt');
  fs.writeFileSync(script, lines.join('\n') + '\n');
  try {
    const text = execFileSync(desktop, ['--headless', '--seed', String(seed), '--data-dir', docs, '--script', script],
      { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } }).toString();
    if (documents) documents(docs);
    return parseDriver(text);
  } finally {
    fs.rmSync(docs, { recursive: true, force: true });
  }
}

// "mark NAME" opens a section; "text "T" X Y" and "body NAME X Y VX VY" fill it.
export function parseDriver(text) {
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

// Where the nth text of that wording stands on a section's screen.
export function textAt(section, text, nth = 1) {
  const found = section.texts.filter((t) => t.text === text)[nth - 1];
  if (!found) throw new Failure(`the desktop driver shows no text "${text}" (${nth}) on this screen`);
  return found;
}

// 8-bit RGB or RGBA PNG, not interlaced (what Chromium and SDL_image write) -> RGBA pixels.
export function readPng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const kind = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (type !== 2 && type !== 6)) throw new Error('unsupported PNG kind');
    } else if (kind === 'IDAT') idat.push(body);
    else if (kind === 'IEND') break;
    offset += 12 + length;
  }
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      rgba[o] = line[x * channels];
      rgba[o + 1] = line[x * channels + 1];
      rgba[o + 2] = line[x * channels + 2];
      rgba[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    [prev, line] = [line, prev];
  }
  return { width, height, rgba };
}

// How two images of the same size differ inside a rectangle (whole image by default):
// mean absolute difference per colour channel (0..255) and the share of pixels whose
// largest channel difference exceeds `threshold`.
export function compare(a, b, { threshold = 48, x0 = 0, y0 = 0, x1 = a.width, y1 = a.height } = {}) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let sum = 0, off = 0, n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const o = (y * a.width + x) * 4;
      const d0 = Math.abs(a.rgba[o] - b.rgba[o]), d1 = Math.abs(a.rgba[o + 1] - b.rgba[o + 1]);
      const d2 = Math.abs(a.rgba[o + 2] - b.rgba[o + 2]);
      sum += d0 + d1 + d2;
      if (Math.max(d0, d1, d2) > threshold) ++off;
      ++n;
    }
  return { mean: sum / (3 * n), differing: off / n };
}

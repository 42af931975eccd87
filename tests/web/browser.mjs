// What the browser test and the web figures share: a static server on 127.0.0.1, headless
// Chromium driven through the DevTools protocol over a pipe (no npm packages), a PNG reader
// and an image comparison. Node's standard library only.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

// Serves the site folder, gzip-compressed when the browser asks, as a web server would.
// Resolves to { url, close, sent } where sent() is the bytes written so far.
export function serve(siteDir) {
  let sent = 0;
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(siteDir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(path.resolve(siteDir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(file);
    const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, { level: 6 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    sent += body.length;
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((r) => server.close(r)),
        sent: () => sent,
      });
    });
  });
}

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium found (scripts/install-deps --web installs it)');
}

// Headless Chromium with one page, talked to over --remote-debugging-pipe.
export class Browser {
  static async launch({ width = 540, height = 960, scale = 2 } = {}) {
    const b = new Browser();
    b.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalo-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${b.profile}`,
      '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--mute-audio',
      '--hide-scrollbars', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      `--window-size=${width},${height}`, 'about:blank',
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
    const { targetId } = await b.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await b.send('Target.attachToTarget', { targetId, flatten: true });
    b.session = sessionId;
    await b.page('Page.enable');
    await b.page('Runtime.enable');
    await b.page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: true });
    await b.page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    b.width = width;
    b.height = height;
    return b;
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

  page(method, params) { return this.send(method, params, this.session); }

  // Waits for an event of the page, such as Page.loadEventFired.
  event(method, timeoutMs = 20000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeoutMs} ms`)), timeoutMs);
      const l = (m) => {
        if (m.method !== method || m.sessionId !== this.session) return;
        clearTimeout(timer);
        this.listeners = this.listeners.filter((x) => x !== l);
        resolve(m.params);
      };
      this.listeners.push(l);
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

  async reload() {
    const loaded = this.event('Page.loadEventFired');
    await this.page('Page.reload', { ignoreCache: true });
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

  async screenshot() {
    const { data } = await this.page('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // A finger tap at canvas units (1080 x 1920 canvas letterboxed in the viewport).
  async tap(x, y) {
    const p = this.toPage(x, y);
    await this.page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
    await sleep(60);
    await this.page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(60);
  }

  // A left click at canvas units, as a desktop browser's mouse gives it.
  async click(x, y) {
    const p = this.toPage(x, y);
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

  async close() {
    try { await this.send('Browser.close'); } catch { /* already gone */ }
    const timer = setTimeout(() => this.proc.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(timer);
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

export function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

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

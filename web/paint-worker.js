// The page's worker: runs the game's own asset generator (korvalo_paint, the desktop build's
// generator built for the browser) so that a phone makes every picture and sound instead of
// downloading them. The page sends "start" with the generator's file names, then one "run"
// at a time, so it can put whatever the game asks for first. Pictures are kept as the page
// will store them (PNG, or JPEG for large opaque ones), encoded here where the browser can;
// sounds come as WAV. It also decodes the one picture the first frame needs ("decode", a WebP),
// off the page's thread, before the generator is even fetched ("start"), and, in a worker of
// its own, a picture the game wants again (the backdrop, or a venue where the page cannot).
// Another worker starts the browser's GPU side ("warm") and is ended after.
let paint = null;
// The site's cache of what was made ({ name, base }), where this worker may use it.
let keep = null;
// The folder whose pictures go to the page as Blobs (the venues, where the page decodes them).
let blobsUnder = null;

// The bytes of ImageData are the pixels of a top-down 32-bit BMP whose masks name them red,
// green, blue: the game reads them as they are, with no decoding on the page's thread.
function bmpOf(image) {
  const header = 14 + 40 + 12, bytes = new Uint8Array(header + image.data.length);
  const v = new DataView(bytes.buffer);
  v.setUint16(0, 0x4d42, true);  // "BM"
  v.setUint32(2, bytes.length, true);
  v.setUint32(10, header, true);
  v.setUint32(14, 40, true);
  v.setInt32(18, image.width, true);
  v.setInt32(22, -image.height, true);  // rows from the top
  v.setUint16(26, 1, true);
  v.setUint16(28, 32, true);
  v.setUint32(30, 3, true);  // BI_BITFIELDS
  v.setUint32(34, image.data.length, true);
  v.setUint32(54, 0x000000ff, true);
  v.setUint32(58, 0x0000ff00, true);
  v.setUint32(62, 0x00ff0000, true);
  bytes.set(image.data, header);
  return bytes;
}

async function decoded(encoded, mime) {
  const bitmap = await createImageBitmap(new Blob([encoded], { type: mime || 'image/webp' }));
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  return bmpOf(context.getImageData(0, 0, canvas.width, canvas.height));
}

function made(m, i) {
  const kind = m._korvalo_paint_kind(i);
  const bytes = m.HEAPU8.slice(m._korvalo_paint_bytes(i), m._korvalo_paint_bytes(i) + m._korvalo_paint_size(i));
  return {
    path: m.UTF8ToString(m._korvalo_paint_path(i)), kind, bytes,
    width: m._korvalo_paint_width(i), height: m._korvalo_paint_height(i), quality: m._korvalo_paint_quality(i),
  };
}

// To the form the page keeps; without OffscreenCanvas here the page encodes the pixels itself.
async function encoded(item) {
  if (item.kind === 2 || typeof OffscreenCanvas === 'undefined') return item;
  const canvas = new OffscreenCanvas(item.width, item.height);
  canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(item.bytes.buffer), item.width, item.height), 0, 0);
  const blob = await canvas.convertToBlob(item.kind === 1
    ? { type: 'image/jpeg', quality: item.quality / 100 } : { type: 'image/png' });
  // A venue goes to the page as the Blob it is (the browser holds its bytes, outside the page's
  // heap, until the page decodes it or lets it go); the rest as bytes, for the game's files.
  if (blobsUnder && item.path.startsWith(blobsUnder)) return { path: item.path, kind: item.kind, encoded: true, bytes: blob };
  return { path: item.path, kind: item.kind, encoded: true, bytes: new Uint8Array(await blob.arrayBuffer()) };
}

// The browser's GPU side started from here rather than from the page: the first WebGL context
// of a page waits a long while for it (a quarter of a second on a phone), and a wait on the
// page's thread holds the loading cover's first paint. The page's own context is quick after.
function warmGpu() {
  try {
    if (typeof OffscreenCanvas === 'undefined') return false;
    const gl = new OffscreenCanvas(1, 1).getContext('webgl',
      { alpha: false, depth: false, stencil: false, antialias: false, preserveDrawingBuffer: false });
    if (!gl) return false;
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return true;
  } catch (e) {
    return false;
  }
}

onmessage = async (event) => {
  const message = event.data;
  try {
    if (message.type === 'drop') {
      // Bytes the page let go of: they end with this worker.
    } else if (message.type === 'warm') {
      postMessage({ type: 'warm', webGl: warmGpu() });
    } else if (message.type === 'decode') {
      // Where this worker cannot, the page decodes it itself.
      let bmp = null;
      try {
        if (typeof OffscreenCanvas !== 'undefined' && typeof createImageBitmap !== 'undefined')
          bmp = await decoded(message.bytes, message.mime);
      } catch (e) { bmp = null; }
      postMessage({ type: 'decoded', id: message.id, bytes: bmp }, bmp ? [bmp.buffer] : []);
    } else if (message.type === 'start') {
      if (message.cache && self.caches && self.isSecureContext) keep = message.cache;
      blobsUnder = message.blobsUnder || null;
      importScripts(message.files['korvalo_paint.js']);
      paint = await createKorvaloPaint({ locateFile: (name) => message.files[name] || name });
      postMessage({ type: 'jobs', jobs: JSON.parse(paint.UTF8ToString(paint._korvalo_paint_jobs())) });
    } else if (message.type === 'run') {
      const started = performance.now();
      const count = paint._korvalo_paint_run(message.job);
      if (count < 0) throw new Error(`job ${message.job} failed`);
      const items = [];
      for (let i = 0; i < count; ++i) items.push(made(paint, i));
      const painted = performance.now() - started;
      const results = await Promise.all(items.map(encoded));
      // What is in its final form is kept in the site's cache from here, not from the page's
      // thread: each Response holds its own copy of the bytes, so they go to the page at once
      // and the page hears "kept" once the copies are stored (it ends this worker only then).
      const kept = keep ? results.filter((r) => r.encoded || r.kind === 2) : [];
      const responses = kept.map((r) => [keep.base + r.path, new Response(r.bytes)]);
      kept.forEach((r) => { r.kept = true; });
      postMessage({ type: 'made', job: message.job, results, paintMs: painted, ms: performance.now() - started,
        keeping: kept.length > 0 }, results.filter((r) => r.bytes.buffer).map((r) => r.bytes.buffer));
      if (kept.length) {
        await caches.open(keep.name).then((c) => Promise.all(responses.map(([url, response]) => c.put(url, response))))
          .catch(() => {});
        postMessage({ type: 'kept', job: message.job });
      }
    }
  } catch (e) {
    postMessage({ type: 'error', job: message.job, message: String(e && e.message || e) });
  }
};

// The page's worker: runs the game's own asset generator (korvalo_paint, the desktop build's
// generator built for the browser) so that a phone makes every picture and sound instead of
// downloading them. The page sends "start" with the generator's file names, then one "run"
// at a time, so it can put whatever the game asks for first. Pictures are kept as the page
// will store them (PNG, or JPEG for large opaque ones), encoded here where the browser can;
// sounds come as WAV.
let paint = null;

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
  return { path: item.path, kind: item.kind, encoded: true, bytes: new Uint8Array(await blob.arrayBuffer()) };
}

onmessage = async (event) => {
  const message = event.data;
  try {
    if (message.type === 'start') {
      // The first WebGL context of a page is slow to make (the browser starts its GPU side):
      // made here, at once, the page's own comes quick (nothing is drawn with this one).
      if (typeof OffscreenCanvas !== 'undefined') {
        try {
          const gl = new OffscreenCanvas(1, 1).getContext('webgl');
          const lose = gl && gl.getExtension('WEBGL_lose_context');
          if (lose) lose.loseContext();
        } catch (e) { /* the page asks for itself */ }
      }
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
      postMessage({ type: 'made', job: message.job, results, paintMs: painted, ms: performance.now() - started },
        results.map((r) => r.bytes.buffer));
    }
  } catch (e) {
    postMessage({ type: 'error', job: message.job, message: String(e && e.message || e) });
  }
};

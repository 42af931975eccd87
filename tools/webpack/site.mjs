// Writes the static site of the browser build (make web). Files that change with each build
// carry a hash of their content in their names, so a host may keep them for a year; the rest
// (the page, the manifest, the icons, the service worker) are asked for again each visit.
// Every compressible file is also written precompressed (.br and .gz beside it), as a
// production host serves them. The page learns every name and size from a small object
// written into it; the service worker is versioned by a hash of the whole site.
//
// What the phone makes itself (every picture and sound: the generator runs in a worker of
// the page) is not here, but for the menu's backdrop. What it cannot make travels in two
// packs: "core", what the first menu frame needs (the documents' defaults, the font cut down
// to the characters the game writes, and the backdrop, as WebP: the page decodes it), and "flags".
//
// Usage: node site.mjs --source REPO --linked DIR --resources DESKTOP_BUILD --font TTF --font-licence FILE
//                     --screens DIR --pictures DIR --site DIR
// Node's standard library only.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { commandLine, mb } from './serve.mjs';

const args = commandLine();
for (const name of ['source', 'linked', 'resources', 'font', 'font-licence', 'screens', 'pictures', 'site'])
  if (!args[name]) throw new Error(`site.mjs: --${name} is missing`);
const source = path.resolve(args.source), site = path.resolve(args.site);
const resources = path.resolve(args.resources);  // a desktop build folder: its generator has run

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10);
const read = (file) => fs.readFileSync(file);

// Compressing saves less than this share: the file is served as it is (JPEG, PNG, MP3 inside).
const kWorthCompressing = 0.95;
const kCompressible = /\.(html|js|mjs|wasm|pack|webmanifest|json|txt|ico|svg)$/;

const written = new Map();  // site name -> bytes
function put(name, bytes) {
  written.set(name, Buffer.isBuffer(bytes) ? bytes : Buffer.from(bytes));
  return name;
}
// A file whose name carries its content's hash: "korvalo.js" -> "korvalo.0123456789.js".
function putNamed(name, bytes) {
  const dot = name.indexOf('.');
  return put(`${name.slice(0, dot)}.${hashOf(bytes)}${name.slice(dot)}`, bytes);
}

// A pack: the files one after another; the page is told where each one lies.
function pack(name, files) {
  const parts = [], entries = [];
  let offset = 0;
  for (const [resourcePath, bytes] of files) {
    entries.push([resourcePath, offset, bytes.length]);
    parts.push(bytes);
    offset += bytes.length;
  }
  const bytes = Buffer.concat(parts);
  return { file: putNamed(`${name}.pack`, bytes), size: bytes.length, entries };
}

// An ICO file holding one PNG, so that /favicon.ico is there for whoever asks for it.
function icoOf(png) {
  const header = Buffer.alloc(22);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);  // icon
  header.writeUInt16LE(1, 4);  // one image
  header[6] = png.readUInt32BE(16) & 0xff;  // width (0 would mean 256)
  header[7] = png.readUInt32BE(20) & 0xff;
  header.writeUInt16LE(1, 10);  // planes
  header.writeUInt16LE(32, 12);  // bits a pixel
  header.writeUInt32LE(png.length, 14);
  header.writeUInt32LE(22, 18);
  return Buffer.concat([header, png]);
}

// ---- the game, the generator, the worker -------------------------------------------------

const linked = path.resolve(args.linked);
const files = {};
for (const name of ['korvalo.js', 'korvalo.wasm', 'korvalo_paint.js', 'korvalo_paint.wasm'])
  files[name] = putNamed(name, read(path.join(linked, name)));
files['paint-worker.js'] = putNamed('paint-worker.js', read(path.join(source, 'web/paint-worker.js')));

// ---- the resources the phone cannot make ---------------------------------------------------

// The font, cut down to the characters a page of the game can show: Latin with its
// accents, punctuation, arrows, and every other character the game's sources write (as
// "\u00b0" or as itself). A tenth of the whole font. The page's SDL_ttf is built without
// HarfBuzz, so the OpenType layout tables (substitutions, positioning, mathematics) are never
// read: they stay out.
function fontForThePage() {
  const wanted = new Set();
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else if (/\.(cpp|h|json)$/.test(entry.name)) {
        const text = fs.readFileSync(file, 'utf8');
        for (const m of text.matchAll(/\\u([0-9a-fA-F]{4})/g)) wanted.add(parseInt(m[1], 16));
        for (const c of text) if (c.codePointAt(0) > 0x7e) wanted.add(c.codePointAt(0));
      }
    }
  };
  walk(path.join(source, 'src'));
  walk(path.join(source, 'data'));
  const ranges = ['U+0020-007E', 'U+00A0-017F', 'U+2000-206F', 'U+20AC', 'U+2190-21FF'];
  const unicodes = ranges.concat([...wanted].map((c) => `U+${c.toString(16).padStart(4, '0')}`));
  const cut = path.join(path.dirname(site), `font-${process.pid}.ttf`);
  try {
    execFileSync('pyftsubset', [args.font, `--unicodes=${unicodes.join(',')}`,
      '--drop-tables+=GSUB,GPOS,GDEF,MATH',
      `--output-file=${cut}`], { stdio: ['ignore', 'ignore', 'pipe'] });
    return read(cut);
  } catch (e) {
    throw new Error(`site.mjs: pyftsubset could not cut the font (scripts/install-deps --web installs fonttools): ${e.message}`);
  } finally {
    fs.rmSync(cut, { force: true });
  }
}

const teams = path.join(source, 'assets/Images/Teams');
// The menu's backdrop is the one picture the first frame needs: it comes drawn, as the desktop
// build drew it, rather than wait for the worker (painting it takes longer than fetching it).
// It travels as WebP (scripts/build-web writes it from the desktop's JPEG), under the game's
// own name: the page decodes it to pixels before the game reads it.
const kFirstFramePictures = [['Images/background.jpg', 'background.webp']];
const packs = {
  core: pack('core', [
    ...fs.readdirSync(path.join(source, 'data')).sort().map((f) => [`data/${f}`, read(path.join(source, 'data', f))]),
    ['fonts/DejaVuSans.ttf', fontForThePage()],
    ...kFirstFramePictures.map(([p, webp]) => [p, read(path.join(path.resolve(args.pictures), webp))]),
  ]),
  flags: pack('flags', fs.readdirSync(teams).filter((f) => f.endsWith('.png')).sort()
    .map((f) => [`Images/Teams/${f}`, read(path.join(teams, f))])),
};
put('LICENSE-DejaVu.txt', read(args['font-licence']));
put('LICENSE-flag-icons.txt', read(path.join(teams, 'LICENSE-flag-icons.txt')));

// ---- installing: manifest, icons, favicon --------------------------------------------------

// A PNG's pixels compressed again at zlib's best (the generator writes them quickly, at level
// 2): the same picture in a fifth fewer bytes. The browser fetches the 192-pixel icon while
// the game loads.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8), tail = Buffer.alloc(4);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}
function smallerPng(png) {
  const parts = [png.subarray(0, 8)], idat = [];
  for (let at = 8; at + 12 <= png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    if (type === 'IDAT') {
      if (!idat.length) parts.push(null);  // where the one IDAT goes
      idat.push(png.subarray(at + 8, at + 8 + length));
    } else {
      parts.push(png.subarray(at, at + 12 + length));
    }
    at += 12 + length;
  }
  const pixels = zlib.inflateSync(Buffer.concat(idat));
  const again = Buffer.concat(parts.map((p) => p || chunk('IDAT', zlib.deflateSync(pixels, { level: 9, memLevel: 9 }))));
  return again.length < png.length ? again : png;
}

const icons = path.join(resources, 'Web');
for (const name of ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png'])
  put(name, smallerPng(read(path.join(icons, name))));
const favicon = smallerPng(read(path.join(icons, 'favicon-32.png')));
put('favicon.png', favicon);
put('favicon.ico', icoOf(favicon));
// The install sheet's screenshots: the desktop game's own screens shot headless at half size
// (scripts/build-web), named by their content like the game's files.
const kScreens = [
  ['menu', 'The main menu'],
  ['match', 'A match under way'],
  ['table', "A tournament's group table"],
];
// A JPEG's width and height, from its frame header; null when it is not a JPEG.
function jpegSize(bytes) {
  if (bytes.length < 4 || bytes.readUInt16BE(0) !== 0xffd8) return null;
  for (let at = 2; at + 9 < bytes.length && bytes[at] === 0xff; at += 2 + bytes.readUInt16BE(at + 2)) {
    const marker = bytes[at + 1];
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc)
      return { width: bytes.readUInt16BE(at + 7), height: bytes.readUInt16BE(at + 5) };
  }
  return null;
}
const screenshots = kScreens.map(([name, label]) => {
  const bytes = read(path.join(path.resolve(args.screens), `${name}.jpg`));
  const size = jpegSize(bytes);
  if (!size || size.width >= size.height) throw new Error(`site.mjs: ${name}.jpg is not a portrait JPEG`);
  return { src: putNamed(`screen-${name}.jpg`, bytes), sizes: `${size.width}x${size.height}`,
    type: 'image/jpeg', form_factor: 'narrow', label };
});
// The game's own colours: the header's dark blue for the bars around it, the backdrop's green
// for the screen it starts on.
const kThemeColour = '#0d1a59', kBackdropColour = '#174a2b';
put('manifest.webmanifest', JSON.stringify({
  name: 'Korvalo',
  short_name: 'Korvalo',
  description: 'A real-time football game for phones, played top-down in portrait.',
  id: './',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  theme_color: kThemeColour,
  background_color: kBackdropColour,
  categories: ['games', 'sports'],
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
  screenshots,
}, null, 2) + '\n');

// ---- the page and the service worker -------------------------------------------------------

// The version names the whole site: everything but the service worker, which carries it.
const page = read(path.join(source, 'web/index.html')).toString()
  .replaceAll('KORVALO_THEME', kThemeColour).replaceAll('KORVALO_BACKDROP', kBackdropColour);
const siteObject = (version) => ({
  version,
  files,
  sizes: Object.fromEntries(Object.entries(files).map(([k, v]) => [k, written.get(v).length])),
  packs,
  decodeFirst: kFirstFramePictures.map(([p]) => p),
});
const draft = page.replace('/*KORVALO_SITE*/', `var korvaloSite = ${JSON.stringify(siteObject(''))};`);
const versionHash = crypto.createHash('sha256');
for (const name of [...written.keys()].sort()) versionHash.update(name).update(written.get(name));
versionHash.update(draft);
const version = versionHash.digest('hex').slice(0, 12);
put('index.html', page.replace('/*KORVALO_SITE*/', `var korvaloSite = ${JSON.stringify(siteObject(version))};`));
if (!written.get('index.html').toString().includes(version)) throw new Error('site.mjs: index.html has no /*KORVALO_SITE*/');

const offline = ['./', ...[...written.keys()].filter((n) => n !== 'index.html').sort()];
put('sw.js', read(path.join(source, 'web/sw.js')).toString()
  .replace('/*KORVALO_VERSION*/', JSON.stringify(version))
  .replace('/*KORVALO_FILES*/', JSON.stringify(offline)));

// ---- written whole, with the precompressed forms ----------------------------------------------

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });
let raw = 0, br = 0, gz = 0;
for (const [name, bytes] of written) {
  fs.writeFileSync(path.join(site, name), bytes);
  raw += bytes.length;
  let brSize = bytes.length, gzSize = bytes.length;
  if (kCompressible.test(name)) {
    const brotli = zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
    const gzip = zlib.gzipSync(bytes, { level: 9 });
    if (brotli.length < kWorthCompressing * bytes.length) {
      fs.writeFileSync(path.join(site, `${name}.br`), brotli);
      brSize = brotli.length;
    }
    if (gzip.length < kWorthCompressing * bytes.length) {
      fs.writeFileSync(path.join(site, `${name}.gz`), gzip);
      gzSize = gzip.length;
    }
  }
  br += brSize;
  gz += gzSize;
}
console.log(`web: site ${version}: ${mb(raw)} (${mb(br)} as brotli, ${mb(gz)} as gzip) in ${site}`);

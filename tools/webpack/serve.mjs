// Serves the static site of the browser build as a production host would (make serve-web,
// and the browser test and figures): the precompressed form a browser accepts (brotli, then
// gzip) with its Content-Encoding, a year of caching for the files whose names carry their
// content's hash, revalidation (ETag, 304) for the rest. Node's standard library only.
//
// Usage: node serve.mjs --site DIR [--port 8080] [--host 127.0.0.1]
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.pack': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8', '.png': 'image/png',
  '.ico': 'image/x-icon', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const kContentNamed = /\.[0-9a-f]{10}\./;
const kYear = 'public, max-age=31536000, immutable';

// Resolves to { url, close(), sent() } once listening; sent() is the bytes of bodies written
// so far.
export function serve(siteDir, { port = 0, host = '127.0.0.1' } = {}) {
  const root = path.resolve(siteDir);
  let sent = 0;
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if ((req.method !== 'GET' && req.method !== 'HEAD') || !file.startsWith(root + path.sep) ||
        /\.(br|gz)$/.test(file) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    let body = file, encoding = null;
    if (/\bbr\b/.test(accepts) && fs.existsSync(file + '.br')) [body, encoding] = [file + '.br', 'br'];
    else if (/\bgzip\b/.test(accepts) && fs.existsSync(file + '.gz')) [body, encoding] = [file + '.gz', 'gzip'];
    const bytes = fs.readFileSync(body);
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Content-Length': bytes.length,
      'Cache-Control': kContentNamed.test(path.basename(file)) ? kYear : 'no-cache',
      'ETag': `"${crypto.createHash('sha1').update(bytes).digest('hex').slice(0, 16)}${encoding ? '-' + encoding : ''}"`,
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (fs.existsSync(file + '.br') || fs.existsSync(file + '.gz')) headers['Vary'] = 'Accept-Encoding';
    if (req.headers['if-none-match'] === headers.ETag) {
      res.writeHead(304, { 'ETag': headers.ETag, 'Cache-Control': headers['Cache-Control'] }).end();
      return;
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    sent += bytes.length;
    res.end(bytes);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, host, () => {
      resolve({
        url: `http://${host}:${server.address().port}/`,
        close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
        sent: () => sent,
      });
    });
  });
}

// The options of a command line, "--name value" each, as { name: value }; shared by the site
// writer, the browser test and the web figures.
export function commandLine(argv = process.argv.slice(2)) {
  return Object.fromEntries(argv.reduce((pairs, a, i, all) => {
    if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
    return pairs;
  }, []));
}

// Megabytes, as the site writer and the web figures print them.
export const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = commandLine();
  const site = args.site || 'build-web/site';
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`serve.mjs: no site in ${site} (make web)`);
    process.exit(2);
  }
  const server = await serve(site, { port: Number(args.port || 8080), host: args.host || '127.0.0.1' })
    .catch((e) => { console.error(`serve.mjs: ${e.message}`); process.exit(2); });
  console.log(`Korvalo on ${server.url} (Ctrl-C stops it)`);
}

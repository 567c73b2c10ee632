// A small static file server: serves one folder at a host and port, with the MIME types the
// web app needs, and the precompressed copy of a file (FILE.br, FILE.gz, written by
// tools/compress-site) when the browser accepts it. Every answer carries validators (an ETag
// and Last-Modified) and a request that holds the current ones gets a bodiless 304, so that a
// browser checking its copy (the service worker filling its cache with files the page has just
// loaded) downloads nothing again. It lists no folder and refuses any path that would leave
// the folder. Used by `make run` (tools/run-web) and by the browser tests.
//   node tools/web-server.mjs ROOT [HOST] [PORT]
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.xml': 'application/xml; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg',
  '.wav': 'audio/wav',
  '.woff2': 'font/woff2',
};

// Best first.
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

function send(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(`${text}\n`);
}

// The file that a request path names inside root, or null when the path is malformed or
// leaves root ("/../", an encoded "..", a NUL byte, a backslash).
function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (path.includes('\0') || path.includes('\\')) return null;
  if (path.split('/').includes('..')) return null;
  const file = resolve(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) return null;
  return file;
}

const isFile = async (file) => (await stat(file).catch(() => null))?.isFile() === true;

// The precompressed copy of `file` that the request accepts, if there is one.
async function encoded(file, acceptEncoding) {
  const accepted = new Set(
    String(acceptEncoding ?? '')
      .split(',')
      .map((part) => part.split(';')[0].trim()),
  );
  for (const { name, suffix } of ENCODINGS) {
    if (accepted.has(name) && (await isFile(file + suffix))) return { name, file: file + suffix };
  }
  return null;
}

// A copy's validator: its size and modification time, and its encoding, since each encoding
// is other bytes.
function entityTag(stats, encoding) {
  return `"${stats.size.toString(16)}-${Math.floor(stats.mtimeMs).toString(16)}-${encoding}"`;
}

// Whether the browser's copy is current: If-None-Match when sent (any of its tags, weak or
// strong, or "*"), else If-Modified-Since (to the second, as the header has it).
function notModified(req, tag, modified) {
  const match = req.headers['if-none-match'];
  if (match !== undefined) {
    return match.split(',').some((part) => {
      const t = part.trim();
      return t === '*' || t.replace(/^W\//, '') === tag;
    });
  }
  const since = Date.parse(req.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(modified.getTime() / 1000) <= Math.floor(since / 1000);
}

async function handle(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'method not allowed');
  // The raw path, before any normalisation could fold a "..".
  const urlPath = req.url.split(/[?#]/, 1)[0];
  let file = fileFor(root, urlPath);
  if (file === null) return send(res, 403, 'forbidden');
  // A folder is served through its index page, never listed.
  if ((await stat(file).catch(() => null))?.isDirectory()) file = join(file, 'index.html');
  if (!(await isFile(file))) return send(res, 404, 'not found');
  const copy = await encoded(file, req.headers['accept-encoding']);
  const served = copy?.file ?? file;
  const stats = await stat(served);
  const tag = entityTag(stats, copy?.name ?? 'identity');
  const validators = {
    ETag: tag,
    'Last-Modified': stats.mtime.toUTCString(),
    'Cache-Control': 'no-cache',
    Vary: 'Accept-Encoding',
  };
  if (notModified(req, tag, stats.mtime)) {
    res.writeHead(304, validators);
    return res.end();
  }
  const headers = {
    'Content-Type': MIME_TYPES[extname(file).toLowerCase()] ?? 'application/octet-stream',
    'Content-Length': stats.size,
    ...validators,
  };
  if (copy) headers['Content-Encoding'] = copy.name;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') return res.end();
  createReadStream(served).pipe(res);
}

// Starts serving root; resolves once the port is open (port 0: any free port).
export async function startServer({ root, host = '127.0.0.1', port = 0 }) {
  const base = resolve(root);
  const server = createServer((req, res) => {
    handle(base, req, res).catch((err) => send(res, 500, String(err)));
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, ok);
  });
  const origin = `http://${host.includes(':') ? `[${host}]` : host}:${server.address().port}`;
  return {
    origin,
    root: base,
    http: server,
    url: (path = '/') => new URL(path, origin).href,
    close: () =>
      new Promise((ok) => {
        server.closeAllConnections();
        server.close(() => ok());
      }),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root, host = '127.0.0.1', port = '8080'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node tools/web-server.mjs ROOT [HOST] [PORT]');
    process.exit(2);
  }
  const server = await startServer({ root, host, port: Number(port) });
  console.log(`Tobrel: ${server.origin}/`);
}

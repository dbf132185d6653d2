// Serves a folder on 127.0.0.1 for the browser build: `node serve.mjs DIR PORT [EXTRA]`.
// Port 0 picks a free one; the first line printed is "listening on PORT". A file not in
// DIR is looked for in EXTRA (the floor pages of the performance figures).
//
// A file with a pre-compressed neighbour (NAME.br, NAME.gz, made by scripts/web.sh) is
// sent as that, with its Content-Encoding, to a browser that accepts the encoding: the
// same as nginx's `brotli_static on; gzip_static on;`.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const roots = [resolve(process.argv[2] || '.'), ...(process.argv[4] ? [resolve(process.argv[4])] : [])];
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
};

function fileSize(file) {
  try {
    const st = statSync(file);
    return st.isFile() ? st.size : -1;
  } catch {
    return -1;
  }
}
// A file's version as an ETag: its size and its time of change to the nanosecond (a
// file replaced within the same second is another version).
function etag(file) {
  const st = statSync(file, { bigint: true });
  return `"${st.size}-${st.mtimeNs}"`;
}

// The file under one of the roots (never outside them: no "..", no absolute paths).
function find(path) {
  for (const root of roots) {
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) return { forbidden: true };
    if (fileSize(file) >= 0) return { file };
  }
  return {};
}

const server = createServer((req, res) => {
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  const { file, forbidden } = find(path);
  if (forbidden) {
    res.writeHead(403).end();
    return;
  }
  if (!file) {
    res.writeHead(404).end();
    return;
  }
  const accepted = String(req.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';')[0]);
  let sent = file, encoding = null;
  for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepted.includes(name) && fileSize(file + suffix) >= 0) {
      sent = file + suffix, encoding = name;
      break;
    }
  }
  // Every use asks again (no-cache); an unchanged file is a 304 without its bytes.
  const tag = etag(sent);
  const headers = { 'Cache-Control': 'no-cache', ETag: tag, Vary: 'Accept-Encoding' };
  if (String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim()).includes(tag)) {
    res.writeHead(304, headers).end();
    return;
  }
  headers['Content-Type'] = types[extname(file)] || 'application/octet-stream';
  headers['Content-Length'] = fileSize(sent);
  if (encoding) headers['Content-Encoding'] = encoding;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') res.end();
  else createReadStream(sent).pipe(res);
});
server.listen(port, '127.0.0.1', () => console.log(`listening on ${server.address().port}`));

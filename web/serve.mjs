// A small static file server for the web build: the right types for .wasm and .data, gzip when
// the browser takes it, no caching (a rebuild is seen at the next reload).
//   node web/serve.mjs DIR [--host 127.0.0.1] [--port 8080]
// Prints "serving DIR at http://HOST:PORT/" once it listens, and for a host of 0.0.0.0 also the
// addresses a phone on the same network can open.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

export function parseArgs(argv) {
  const options = { dir: null, host: '127.0.0.1', port: 8080 };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--host' || arg === '--port') {
      const value = argv[++i];
      if (value === undefined) throw new Error(`${arg} needs a value`);
      if (arg === '--host') options.host = value;
      else {
        const port = Number(value);
        if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error(`--port: ${value} is not a port number`);
        options.port = port;
      }
    } else if (arg.startsWith('--')) {
      throw new Error(`unknown option ${arg}`);
    } else if (options.dir === null) {
      options.dir = arg;
    } else {
      throw new Error(`one directory only (got ${options.dir} and ${arg})`);
    }
  }
  if (options.dir === null) throw new Error('usage: node web/serve.mjs DIR [--host HOST] [--port PORT]');
  return options;
}

// Serves `dir`; resolves to the listening server once it listens (port 0 picks a free port).
export async function serve(dir, host, port) {
  const root = resolve(dir);
  const gzipped = new Map();  // path -> { mtimeMs, body }
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end();
        return;
      }
      let info = await stat(file).catch(() => null);
      if (info && info.isDirectory()) {
        file = join(file, 'index.html');
        info = await stat(file).catch(() => null);
      }
      if (!info || !info.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      };
      let body = await readFile(file);
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && extname(file) !== '.png') {
        let cached = gzipped.get(file);
        if (!cached || cached.mtimeMs !== info.mtimeMs) {
          cached = { mtimeMs: info.mtimeMs, body: gzipSync(body, { level: 6 }) };
          gzipped.set(file, cached);
        }
        body = cached.body;
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (err) {
      res.writeHead(500, { 'Content-Type': 'text/plain' }).end(String(err) + '\n');
    }
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, ok);
  });
  return server;
}

function lanAddresses() {
  const out = [];
  for (const list of Object.values(networkInterfaces()))
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) out.push(a.address);
  return out;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (err) {
    console.error(`serve: ${err.message}`);
    process.exit(2);
  }
  const server = await serve(options.dir, options.host, options.port).catch((err) => {
    console.error(`serve: cannot listen on ${options.host}:${options.port}: ${err.message}`);
    process.exit(1);
  });
  const { port } = server.address();
  console.log(`serving ${options.dir} at http://${options.host === '0.0.0.0' ? '127.0.0.1' : options.host}:${port}/`);
  if (options.host === '0.0.0.0')
    for (const a of lanAddresses()) console.log(`on a phone on the same network, open http://${a}:${port}/`);
}

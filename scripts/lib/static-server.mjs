// A small static file server for the staged site (scripts/serve.sh and the browser tests).
// It answers as a well set-up static server would: the right Content-Type; the precompressed
// copy beside a file (FILE.br, else FILE.gz, as the browser accepts) with Content-Encoding
// and Vary: Accept-Encoding; Last-Modified with 304 answers; and Cache-Control: no-cache, so
// browsers check each file again (the file names carry no version).
//
//   node scripts/lib/static-server.mjs SITE [PORT] [HOST]     (defaults 8080, 0.0.0.0)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".tmj": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

// The encodings the request accepts, by name (q=0 refuses one).
function accepted(request) {
  const names = new Set();
  for (const part of String(request.headers["accept-encoding"] || "").split(",")) {
    const [name, ...params] = part.trim().split(";");
    if (!name || params.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p))) continue;
    names.add(name.trim().toLowerCase());
  }
  return names;
}

async function fileInfo(path) {
  try {
    const info = await stat(path);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// Starts serving `root` on `port` (0: any free one) at `host`; resolves to { url, close() }.
export async function serve(root, { port = 0, host = "127.0.0.1" } = {}) {
  const base = normalize(root) + sep;
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(base)) {
      response.writeHead(403).end();
      return;
    }
    const info = await fileInfo(file);
    if (!info) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    const headers = {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "Last-Modified": info.mtime.toUTCString(),
      Vary: "Accept-Encoding",
    };
    const since = Date.parse(request.headers["if-modified-since"] || "");
    if (!Number.isNaN(since) && Math.floor(info.mtimeMs / 1000) * 1000 <= since) {
      response.writeHead(304, headers).end();
      return;
    }
    let body = file;
    const encodings = accepted(request);
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (encodings.has(encoding) && (await fileInfo(file + suffix))) {
        body = file + suffix;
        headers["Content-Encoding"] = encoding;
        break;
      }
    }
    try {
      const bytes = await readFile(body);
      headers["Content-Length"] = bytes.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : bytes);
    } catch {
      response.writeHead(500).end();
    }
  });
  await new Promise((resolve) => server.listen(port, host, resolve));
  const address = server.address();
  return {
    url: `http://${host === "0.0.0.0" ? "127.0.0.1" : host}:${address.port}/`,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

if (import.meta.url === pathToFileURL(process.argv[1] || "").href) {
  const [root, port = "8080", host = "0.0.0.0"] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node static-server.mjs SITE [PORT] [HOST]");
    process.exit(2);
  }
  await serve(root, { port: Number(port), host });
}

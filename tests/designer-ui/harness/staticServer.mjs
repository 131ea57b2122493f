// Serves the built designer page (web/dist) on 127.0.0.1 for one test file.
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { serveOnLoopback } from '../../browser-support/loopback-server.mjs';

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
};

export async function serveDirectory(root) {
  const server = await serveOnLoopback(async (request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    const relative = normalize(path === '/' ? '/index.html' : path);
    if (relative.includes('..')) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(join(root, relative));
      response.writeHead(200, { 'Content-Type': CONTENT_TYPES[extname(relative)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return { url: `${server.origin}/`, close: server.close };
}

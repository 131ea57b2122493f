// Serves the built designer page (web/dist) on 127.0.0.1 for one test file.
// A browser may hook in (use) to answer requests of its own and to put a
// script first into the HTML documents it asks for.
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
  let hook = null;
  const server = await serveOnLoopback(async (request, response) => {
    if (hook && (await hook.handle(request, response))) return;
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    const relative = normalize(path === '/' ? '/index.html' : path);
    if (relative.includes('..')) {
      response.writeHead(404).end();
      return;
    }
    try {
      let body = await readFile(join(root, relative));
      if (hook && extname(relative) === '.html')
        body = body.toString('utf8').replace('<head>', `<head>${hook.headOf(request)}`);
      response.writeHead(200, { 'Content-Type': CONTENT_TYPES[extname(relative)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return {
    url: `${server.origin}/`,
    close: server.close,
    /** hook: { handle(request, response) → true when answered, headOf(request) → HTML }. */
    use(browserHook) {
      hook = browserHook;
    },
  };
}

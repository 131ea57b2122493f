// An HTTP server on 127.0.0.1 at a free port, for pages and fake services
// that browser tests talk to.
import http from 'node:http';

// Listens with handler(request, response); origin is http://127.0.0.1:PORT.
// close() drops the open keep-alive connections so it does not wait for the
// browser to let them go.
export async function serveOnLoopback(handler) {
  const server = http.createServer(handler);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}

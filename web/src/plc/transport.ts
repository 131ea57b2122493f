/**
 * The two network facilities the PLC client needs, passed in so that the
 * client runs the same in the page (the platform's fetch and WebSocket) and
 * in Node tests (Node's fetch and the `ws` package).
 */
export interface PlcTransport {
  /** The signal aborts a request that outlived its attempt's connect time-out. */
  fetch(url: string, signal: AbortSignal): Promise<Response>;
  createWebSocket(url: string): WebSocket;
}

export const browserPlcTransport: PlcTransport = {
  fetch: (url, signal) => globalThis.fetch(url, { signal }),
  createWebSocket: (url) => new globalThis.WebSocket(url),
};

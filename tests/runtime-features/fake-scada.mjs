// A SCADA alarm service on 127.0.0.1 for the runtime page's alarm tests. It
// answers the alarm list it is given, records every request with its path
// as it came over the wire, and marks an alarm acknowledged when the page
// posts to its acknowledge path. Every answer allows any origin, since the
// page under test comes from another origin than the service. It can be
// told to leave alarm-list requests unanswered, as a hung service does.

import { serveOnLoopback } from '../browser-support/loopback-server.mjs';

export async function startFakeScada({ alarms = [] } = {}) {
  const requests = [];
  const waiters = [];
  let answer = { alarms };
  let hangPolls = false;

  function notify() {
    for (const waiter of waiters.splice(0)) waiter();
  }

  const server = await serveOnLoopback((request, response) => {
    let body = '';
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      requests.push({ method: request.method, path: request.url, body });
      const acknowledge = /^\/api\/v1\/alarms\/(.*)\/acknowledge$/.exec(request.url);
      if (request.method === 'POST' && acknowledge && Array.isArray(answer.alarms)) {
        const id = decodeURIComponent(acknowledge[1]);
        for (const alarm of answer.alarms) if (String(alarm.id) === id) alarm.acknowledged = true;
      }
      response.setHeader('Access-Control-Allow-Origin', '*');
      const poll = request.method === 'GET' && request.url === '/api/v1/alarms';
      if (poll && hangPolls) {
        notify();
        return;
      }
      if (poll) {
        response.setHeader('Content-Type', 'application/json');
        response.end(typeof answer === 'string' ? answer : JSON.stringify(answer));
      } else {
        response.end();
      }
      notify();
    });
  });

  return {
    url: server.origin,
    requests,
    polls: () => requests.filter((r) => r.method === 'GET' && r.path === '/api/v1/alarms').length,
    posts: () => requests.filter((r) => r.method === 'POST'),
    // The next answers: an object is sent as JSON, a text as it is.
    setAnswer(next) { answer = next; },
    // While set, alarm-list requests get no answer until the service closes.
    setHangPolls(hang) { hangPolls = hang; },
    async waitFor(predicate, timeoutMs = 5000) {
      const deadline = Date.now() + timeoutMs;
      while (!predicate()) {
        const left = deadline - Date.now();
        if (left <= 0) throw new Error('fake SCADA: condition not met in time');
        await new Promise((resolve) => {
          const timer = setTimeout(resolve, left);
          waiters.push(() => { clearTimeout(timer); resolve(); });
        });
      }
    },
    close: server.close,
  };
}

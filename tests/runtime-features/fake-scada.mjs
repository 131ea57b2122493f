// A SCADA alarm service on 127.0.0.1 for the runtime page's alarm tests. It
// answers the alarm list it is given, records every request with its path
// as it came over the wire, and marks an alarm acknowledged when the page
// posts to its acknowledge path. Every answer allows any origin, since the
// page under test comes from another origin than the service. It can be
// told to leave every request unanswered, as a hung service does, or to
// answer polls with a list that never ends.

import { serveOnLoopback } from '../browser-support/loopback-server.mjs';

// The endless answer's pace: a chunk of spaces every few milliseconds,
// about 4 MB a second, fast enough to fill a page that keeps it and slow
// enough not to load a shared machine. A chunk is only written once the
// page has taken the ones before, so the bytes sent are the bytes the
// page read, give or take what the connection holds.
const ENDLESS_CHUNK = Buffer.alloc(64 * 1024, ' ');
const ENDLESS_CHUNK_INTERVAL_MS = 16;

function answerEndlessly(response, sent) {
  response.setHeader('Content-Type', 'application/json');
  response.write('{"alarms":[');
  const timer = setInterval(() => {
    if (response.writableNeedDrain) return;
    response.write(ENDLESS_CHUNK);
    sent.bytes += ENDLESS_CHUNK.length;
  }, ENDLESS_CHUNK_INTERVAL_MS);
  response.on('close', () => clearInterval(timer));
}

export async function startFakeScada({ alarms = [] } = {}) {
  const requests = [];
  const waiters = [];
  const unanswered = new Set();
  const endlessAnswers = [];
  let answer = { alarms };
  let hung = false;
  let endless = false;

  function notify() {
    for (const waiter of waiters.splice(0)) waiter();
  }

  function leaveUnanswered(entry, response) {
    unanswered.add(entry);
    response.on('close', () => {
      unanswered.delete(entry);
      notify();
    });
  }

  const server = await serveOnLoopback((request, response) => {
    let body = '';
    request.on('data', (chunk) => {
      body += chunk;
    });
    request.on('end', () => {
      const entry = { method: request.method, path: request.url, body };
      requests.push(entry);
      const acknowledge = /^\/api\/v1\/alarms\/(.*)\/acknowledge$/.exec(request.url);
      if (request.method === 'POST' && acknowledge && Array.isArray(answer.alarms)) {
        const id = decodeURIComponent(acknowledge[1]);
        for (const alarm of answer.alarms) if (String(alarm.id) === id) alarm.acknowledged = true;
      }
      response.setHeader('Access-Control-Allow-Origin', '*');
      const poll = request.method === 'GET' && request.url === '/api/v1/alarms';
      if (hung) {
        leaveUnanswered(entry, response);
      } else if (poll && endless) {
        leaveUnanswered(entry, response);
        const sent = { bytes: 0 };
        endlessAnswers.push(sent);
        answerEndlessly(response, sent);
      } else if (poll) {
        response.setHeader('Content-Type', 'application/json');
        response.end(typeof answer === 'string' ? answer : JSON.stringify(answer));
      } else {
        response.end();
      }
      notify();
    });
  });

  const isPoll = (entry) => entry.method === 'GET' && entry.path === '/api/v1/alarms';
  return {
    url: server.origin,
    requests,
    polls: () => requests.filter(isPoll).length,
    posts: () => requests.filter((r) => r.method === 'POST'),
    // Polls that have not been answered and whose connection is still open.
    openPolls: () => [...unanswered].filter(isPoll).length,
    // The next answers: an object is sent as JSON, a text as it is.
    setAnswer(next) {
      answer = next;
    },
    // While set, no request is answered; the page may close it.
    setHung(value) {
      hung = value;
    },
    // While set, polls are answered with a list that never ends.
    setEndless(value) {
      endless = value;
    },
    // The most bytes of one endless answer the page has taken.
    mostEndlessBytes: () => Math.max(0, ...endlessAnswers.map((sent) => sent.bytes)),
    async waitFor(predicate, timeoutMs = 5000) {
      const deadline = Date.now() + timeoutMs;
      while (!predicate()) {
        const left = deadline - Date.now();
        if (left <= 0) throw new Error('fake SCADA: condition not met in time');
        await new Promise((resolve) => {
          const timer = setTimeout(resolve, left);
          waiters.push(() => {
            clearTimeout(timer);
            resolve();
          });
        });
      }
    },
    close: server.close,
  };
}

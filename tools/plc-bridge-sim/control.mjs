// The control API of the bridge on its own port, under /control/, so that a
// test in another process (or a person with curl) can steer it. Every
// request body is JSON; every answer is JSON.

async function readJson(request) {
  let text = '';
  for await (const chunk of request) text += chunk;
  return text.trim() === '' ? {} : JSON.parse(text);
}

const routes = {
  'GET /control/state': (bridge) => bridge.state(),
  'GET /control/forces': (bridge) => ({ forces: bridge.forces }),
  'POST /control/update': (bridge, body) => ({ reached: bridge.sendUpdate(body.records ?? []) }),
  'POST /control/table': (bridge) => ({ reached: bridge.sendTable() }),
  'POST /control/set': (bridge, body) => ({ reached: bridge.setValue(body.name, body.value, body.type) }),
  'POST /control/variables': (bridge, body) => {
    bridge.setVariables(body.variables ?? []);
    return { variables: bridge.variables };
  },
  'POST /control/raw': (bridge, body) => ({ reached: bridge.sendRaw(body.bytes) }),
  'POST /control/text': (bridge, body) => ({
    reached: 'json' in body ? bridge.sendJson(body.json) : bridge.sendText(body.text ?? ''),
  }),
  'POST /control/drop': (bridge) => {
    bridge.dropConnections();
    return {};
  },
  'POST /control/close-and-hold': (bridge) => {
    bridge.closeAndHold();
    return {};
  },
  'POST /control/mode': (bridge, body) => {
    bridge.setMode(body.mode);
    return { mode: bridge.mode };
  },
  'POST /control/variables-answer': (bridge, body) => {
    bridge.setVariablesAnswer(body);
    return { variablesAnswer: bridge.variablesAnswer };
  },
  'POST /control/release-variables': (bridge) => {
    bridge.releaseVariableRequests();
    return {};
  },
  'POST /control/repeat': (bridge, body) => {
    bridge.repeatTable(Number(body.ms) || 0);
    return {};
  },
  'POST /control/clear': (bridge) => {
    bridge.clearRecords();
    return {};
  },
};

export async function handleControlRequest(bridge, request, path) {
  const route = routes[`${request.method} ${path}`];
  if (!route) throw new Error(`no control route ${request.method} ${path}`);
  const body = request.method === 'POST' ? await readJson(request) : {};
  return route(bridge, body);
}

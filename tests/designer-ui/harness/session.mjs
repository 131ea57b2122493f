// One browser and one static server of web/dist per test file.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { REPO_ROOT } from './fakeShell.mjs';
import { serveDirectory } from './staticServer.mjs';

const DIST = join(REPO_ROOT, 'web/dist');

export function useDesignerSession() {
  const session = {};
  before(async () => {
    if (!existsSync(join(DIST, 'index.html'))) throw new Error(`web/dist is not built (${DIST})`);
    session.server = await serveDirectory(DIST);
    session.browser = await launchBrowser(session.server);
    session.baseUrl = session.server.url;
    session.context = session.browser.context;
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}

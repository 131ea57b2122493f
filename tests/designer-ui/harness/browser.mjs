// The designer's browser: one context at the size of a desktop window, in
// the engine the run asks for.
import { launchProfileContext } from '../../browser-support/chromium.mjs';
import { ENGINE } from './engine.mjs';
import { launchWebKit } from './webkit/launch.mjs';

const WINDOW = { width: 1600, height: 900 };

/** A browser whose pages load from server; close() ends it. */
export function launchBrowser(server) {
  if (ENGINE === 'webkit') return launchWebKit(server, WINDOW);
  return launchProfileContext('designer-ui-profile-', WINDOW);
}

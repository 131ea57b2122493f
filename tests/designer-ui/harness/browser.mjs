// The designer's browser: one persistent context at the size of a desktop window.
import { launchProfileContext } from '../../browser-support/chromium.mjs';

export function launchChromium() {
  return launchProfileContext('designer-ui-profile-', { width: 1600, height: 900 });
}

// Which browser engine the designer's tests run in: Chromium, or WebKitGTK,
// the engine the designer ships in (HMI_DESIGNER_ENGINE=webkit).
export const ENGINE = process.env.HMI_DESIGNER_ENGINE === 'webkit' ? 'webkit' : 'chromium';

/** A test option: skipped in WebKitGTK for the given reason, run in Chromium. */
export function chromiumOnly(reason) {
  return ENGINE === 'webkit' ? `not in WebKitGTK: ${reason}` : false;
}

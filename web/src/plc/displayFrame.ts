/** Runs a callback once before the display's next frame is drawn. */
export type DisplayFrame = (callback: () => void) => void;

/**
 * The page's next animation frame; where there is none (the unit tests run
 * in Node), the next turn of the event loop.
 */
export const nextDisplayFrame: DisplayFrame = (callback) => {
  if (typeof globalThis.requestAnimationFrame === 'function') globalThis.requestAnimationFrame(() => callback());
  else globalThis.setTimeout(callback, 0);
};

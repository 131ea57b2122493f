/** Runs a callback once before the display's next frame is drawn. */
export type DisplayFrame = (callback: () => void) => void;

/** Live values wait for the user's input to pause this long... */
export const INPUT_PAUSE_MS = 150;
/** ...but never longer than this after they arrived. */
export const LONGEST_WAIT_MS = 1000;

/**
 * How long live values that came at `arrivedAt` wait before they are drawn,
 * given the user's last input at `lastInputAt`: until the input has paused,
 * and at most the longest wait. Drawing a frame of new values can take
 * WebKitGTK a good part of a second on a screen of bound widgets, all of it
 * on the page's one thread; drawn in the middle of a drag or of typing, it
 * would hold up the keystroke or the move that follows.
 */
export function liveValueWait(now: number, lastInputAt: number, arrivedAt: number): number {
  return Math.max(0, Math.min(lastInputAt + INPUT_PAUSE_MS, arrivedAt + LONGEST_WAIT_MS) - now);
}

let lastInputAt = Number.NEGATIVE_INFINITY;

// Typing, pressing, dragging (with a button held, or a drag and drop) and
// scrolling; a pointer only passing over the page is no input to wait for.
function noteInput(event: Event): void {
  if (event instanceof MouseEvent && event.type === 'pointermove' && event.buttons === 0) return;
  lastInputAt = performance.now();
}

if (typeof window !== 'undefined') {
  for (const type of ['keydown', 'pointerdown', 'pointermove', 'dragover', 'wheel']) {
    window.addEventListener(type, noteInput, { capture: true, passive: true });
  }
}

/**
 * The page's next animation frame once the user's input has paused (see
 * `liveValueWait`); where there is no animation frame (the unit tests run in
 * Node), the next turn of the event loop.
 */
export const nextDisplayFrame: DisplayFrame = (callback) => {
  if (typeof globalThis.requestAnimationFrame !== 'function') {
    globalThis.setTimeout(callback, 0);
    return;
  }
  const arrivedAt = performance.now();
  const draw = () => {
    const wait = liveValueWait(performance.now(), lastInputAt, arrivedAt);
    if (wait > 0) globalThis.setTimeout(draw, wait);
    else globalThis.requestAnimationFrame(() => callback());
  };
  draw();
};

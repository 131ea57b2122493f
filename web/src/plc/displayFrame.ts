/** Runs a callback once before the display's next frame is drawn. */
export type DisplayFrame = (callback: () => void) => void;

/** Live values wait for the user's input to pause this long... */
export const INPUT_PAUSE_MS = 150;
/** ...and after a frame of them was drawn, this many times as long as it took... */
export const REST_PER_DRAW = 2;
/** ...but never longer than this after they arrived. */
export const LONGEST_WAIT_MS = 1000;

/**
 * How long live values that came at `arrivedAt` wait before they are drawn,
 * given the user's last input at `lastInputAt` and the rest the page takes
 * after drawing the last values until `restUntil`: until the input has
 * paused and the rest is over, and at most the longest wait. Drawing a
 * frame of new values can take WebKitGTK a good part of a second on a
 * screen of bound widgets, all of it on the page's one thread: drawn in the
 * middle of a drag or of typing, it holds up the keystroke or the move that
 * follows, and drawn back to back, it leaves an input nothing but waits.
 */
export function liveValueWait(now: number, lastInputAt: number, arrivedAt: number, restUntil = 0): number {
  const ready = Math.max(lastInputAt + INPUT_PAUSE_MS, restUntil);
  return Math.max(0, Math.min(ready, arrivedAt + LONGEST_WAIT_MS) - now);
}

let lastInputAt = Number.NEGATIVE_INFINITY;
let restUntil = 0;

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
  // The next animation frame begins once the frame with the new values has
  // been painted: the time to it is what drawing them cost.
  const drawNow = () => {
    const started = performance.now();
    callback();
    globalThis.requestAnimationFrame(() => {
      const now = performance.now();
      restUntil = now + REST_PER_DRAW * (now - started);
    });
  };
  const draw = () => {
    const wait = liveValueWait(performance.now(), lastInputAt, arrivedAt, restUntil);
    if (wait > 0) globalThis.setTimeout(draw, wait);
    else globalThis.requestAnimationFrame(drawNow);
  };
  draw();
};

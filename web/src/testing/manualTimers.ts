import type { Timers } from '../store/timers';

interface PendingTimer {
  callback: () => void;
  milliseconds: number;
}

/**
 * Timers that fire only when a test says so, while sockets and requests run
 * in real time: a test can follow a reconnect schedule of minutes in
 * milliseconds and see every delay that was asked for.
 */
export function createManualTimers() {
  const pending = new Map<number, PendingTimer>();
  let nextHandle = 1;

  const timers: Timers = {
    setTimeout(callback, milliseconds) {
      const handle = nextHandle;
      nextHandle += 1;
      pending.set(handle, { callback, milliseconds });
      return handle;
    },
    clearTimeout(handle) {
      pending.delete(handle as number);
    },
  };

  function pendingDelays(): number[] {
    return [...pending.values()].map((timer) => timer.milliseconds);
  }

  /** Fires the oldest pending timer of that delay; fails when there is none. */
  function fire(milliseconds: number): void {
    for (const [handle, timer] of pending) {
      if (timer.milliseconds !== milliseconds) continue;
      pending.delete(handle);
      timer.callback();
      return;
    }
    throw new Error(`no pending ${milliseconds} ms timer; pending: ${pendingDelays().join(', ')}`);
  }

  return { timers, pendingDelays, fire };
}

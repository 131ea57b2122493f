import type { StoreApi } from 'zustand';
import type { DesignerStore } from '../store/designerState';
import type { Timers } from '../store/timers';
import { PAGE_RESTARTED } from './messages';
import { PROJECT_KEYS } from './projectFile';
import { RECOVERY_KEY, makeRecoveryCopy, readRecoveryCopy, recoveredState, restoreQuestion } from './recoveryCopy';

/** The part of the page's local storage the recovery copy uses. */
export interface RecoveryStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export interface RecoveryHost {
  store: StoreApi<DesignerStore>;
  storage: RecoveryStorage;
  timers: Timers;
  now: () => number;
  confirm(question: string): boolean | Promise<boolean>;
}

/** How long after a change the copy is written: edits in a burst cost one write. */
export const RECOVERY_DELAY_MS = 1000;

// The query the shell adds to the designer's address when it loads the page
// again after the page's process ended (see web/src/bridge/README.md).
const RESTARTED_PARAMETER = 'restarted';

export function wasRestartedByShell(search: string): boolean {
  return new URLSearchParams(search).has(RESTARTED_PARAMETER);
}

/**
 * The page's start: says so when the shell restarted it, offers back the
 * copy of unsaved work, then keeps the copy. Gives the function that throws
 * the copy away.
 */
export async function startRecovery(host: RecoveryHost, search: string): Promise<() => void> {
  if (wasRestartedByShell(search)) host.store.getState().showToast('info', PAGE_RESTARTED);
  await offerRecoveryCopy(host);
  return keepRecoveryCopy(host);
}

/**
 * Offers back the copy that a page which ended with unsaved work left: yes
 * makes it the open project again, unsaved, with its file's path; no throws
 * it away. A copy that does not read is thrown away without a question.
 */
export async function offerRecoveryCopy({ store, storage, confirm }: RecoveryHost): Promise<void> {
  const text = storage.getItem(RECOVERY_KEY);
  if (text === null) return;
  const copy = readRecoveryCopy(text);
  const state = copy && recoveredState(copy);
  if (!copy || !state || !(await confirm(restoreQuestion(copy)))) {
    storage.removeItem(RECOVERY_KEY);
    return;
  }
  store.setState({ ...state, activeScreenIndex: 0, selectedWidgetId: null, isDirty: true });
}

// What the copy holds: the project and the file it belongs to.
const RECOVERED_KEYS = [...PROJECT_KEYS, 'projectPath'] as const;

function projectChanged(state: DesignerStore, previous: DesignerStore): boolean {
  return RECOVERED_KEYS.some((key) => state[key] !== previous[key]);
}

/**
 * Keeps the copy in step with the project: written a moment after the
 * project changes while it has unsaved changes, removed once it has none
 * (saved, or another project opened). Gives the function that throws the
 * copy away, for when the user leaves the page and its changes.
 */
export function keepRecoveryCopy({ store, storage, timers, now }: RecoveryHost): () => void {
  let pending: unknown = null;

  function cancelPending() {
    if (pending !== null) timers.clearTimeout(pending);
    pending = null;
  }

  function write() {
    pending = null;
    const state = store.getState();
    if (!state.isDirty) return;
    try {
      storage.setItem(RECOVERY_KEY, makeRecoveryCopy(state, now()));
    } catch {
      // A full or refused storage keeps the last copy; the work itself is
      // still in the page and can be saved.
    }
  }

  function discard() {
    cancelPending();
    storage.removeItem(RECOVERY_KEY);
  }

  store.subscribe((state, previous) => {
    if (!state.isDirty) {
      if (previous.isDirty) discard();
      return;
    }
    if (pending === null && (!previous.isDirty || projectChanged(state, previous)))
      pending = timers.setTimeout(write, RECOVERY_DELAY_MS);
  });
  return discard;
}

/** How soon after a before-unload event a page hide is the user leaving. */
export const LEAVE_WINDOW_MS = 5000;

/**
 * Calls discard when the user leaves the page and its unsaved changes: the
 * page is hidden soon after a before-unload event, which a close or a
 * navigation the user agreed to sends (the shell sends one more right before
 * it closes the window). A page torn down without one, because its program
 * was killed or crashed, sees the page hide too, and keeps its copy for the
 * next start.
 */
export function discardWhenLeft(target: EventTarget, now: () => number, discard: () => void): void {
  let beforeUnloadAt = -Infinity;
  target.addEventListener('beforeunload', () => {
    beforeUnloadAt = now();
  });
  target.addEventListener('pagehide', () => {
    if (now() - beforeUnloadAt <= LEAVE_WINDOW_MS) discard();
  });
}

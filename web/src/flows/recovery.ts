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
 * copy of unsaved work, then keeps the copy.
 */
export async function startRecovery(host: RecoveryHost, search: string): Promise<void> {
  if (wasRestartedByShell(search)) host.store.getState().showToast('info', PAGE_RESTARTED);
  await offerRecoveryCopy(host);
  keepRecoveryCopy(host);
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
 * (saved, or another project opened). Nothing else removes it: a page that
 * goes away with unsaved changes leaves its copy, whether the user closed
 * the window and chose to leave them or the program was killed, because a
 * page torn down with its killed program sees the same page-hide event as
 * one the user left. The next start then asks, and a no throws it away.
 */
export function keepRecoveryCopy({ store, storage, timers, now }: RecoveryHost): void {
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

  store.subscribe((state, previous) => {
    if (!state.isDirty) {
      if (!previous.isDirty) return;
      cancelPending();
      storage.removeItem(RECOVERY_KEY);
      return;
    }
    if (pending === null && (!previous.isDirty || projectChanged(state, previous))) pending = timers.setTimeout(write, RECOVERY_DELAY_MS);
  });
}

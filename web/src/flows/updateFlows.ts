import { check, downloadAndInstall, restart } from '../bridge';
import type { NotificationKind } from '../store/types';
import { failureText } from './failureText';
import {
  DOWNLOADING_UPDATE,
  UPDATE_CANCELLED,
  UPDATE_INSTALL_FAILED,
  UP_TO_DATE,
  updateAvailableAtStart,
  updateCheckFailed,
  updateQuestion,
} from './messages';

export type UpdateInformation = { available: false } | { available: true; version: string; notes?: string };

type ShowToast = (kind: NotificationKind, message: string) => void;

/** Asks the update server whether a newer version exists; a failure is passed on. */
export async function checkForUpdate(): Promise<UpdateInformation> {
  const update = await check();
  if (update === null) return { available: false };
  return { available: true, version: update.version, notes: update.body };
}

/**
 * Checks again, then downloads, verifies and installs the update and
 * restarts. Gives false when the update has gone since the question.
 * Aborting `signal` cancels the download, and the call fails.
 */
export async function installUpdate(signal?: AbortSignal): Promise<boolean> {
  const update = await check();
  if (update === null) return false;
  await downloadAndInstall(update.rid, () => {}, signal);
  await restart();
  return true;
}

/** The quiet check at start: only an available update is worth a notice. */
export async function checkForUpdateAtStart(showToast: ShowToast, isStillShown: () => boolean): Promise<void> {
  try {
    const update = await checkForUpdate();
    if (update.available && isStillShown()) showToast('info', updateAvailableAtStart(update.version));
  } catch {
    // A failed check at start stays silent; the user can check by hand.
  }
}

export interface CheckForUpdatesHost {
  showToast: ShowToast;
  setBusy(busy: boolean): void;
  /** The page's confirmation prompt, which waits for the answer. */
  confirm(question: string): boolean | Promise<boolean>;
  /** Offers the user a way to cancel the download while it runs; null withdraws it. */
  setCancel(cancel: (() => void) | null): void;
}

/** The toolbar's "Check for Updates": ask, and install only on yes. */
export async function runCheckForUpdates({
  showToast,
  setBusy,
  confirm,
  setCancel,
}: CheckForUpdatesHost): Promise<void> {
  const cancelling = new AbortController();
  // 1. Show the check as running.
  setBusy(true);
  try {
    // 2. Ask the update server; without a newer version the user is up to date.
    const update = await checkForUpdate();
    if (!update.available) {
      showToast('info', UP_TO_DATE);
      return;
    }
    // 3-4. Ask whether to install it, and stop on no.
    if (!(await confirm(updateQuestion(update.version, update.notes ?? '')))) return;
    // 5. Download and install it, with a way to cancel; the app restarts when it is done.
    showToast('info', DOWNLOADING_UPDATE);
    setCancel(() => cancelling.abort());
    if (!(await installUpdate(cancelling.signal))) showToast('error', UPDATE_INSTALL_FAILED);
  } catch (failure) {
    // 6. A download the user cancelled is no failure.
    if (cancelling.signal.aborted) showToast('info', UPDATE_CANCELLED);
    else showToast('error', updateCheckFailed(failureText(failure)));
  } finally {
    // 7. However the check ended, withdraw the cancel and end the busy state.
    setCancel(null);
    setBusy(false);
  }
}

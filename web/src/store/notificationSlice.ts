import type { NotificationSlice } from './designerState';
import type { HistorySteps } from './historySteps';
import type { SliceContext } from './sliceContext';

export const ERROR_TOAST_MS = 6000;
export const TOAST_MS = 4000;

export const NOTIFICATION_STEPS = {
  showToast: 'none',
  dismissToast: 'none',
} as const satisfies HistorySteps<NotificationSlice>;

/**
 * One notification at a time: a new one replaces the shown one at once and
 * gets its own full time; errors stay longer than the rest.
 */
export function createNotificationSlice({ set, environment }: SliceContext): NotificationSlice {
  const { timers } = environment;
  let counter = 0;
  let hideTimer: unknown = null;

  function cancelHideTimer(): void {
    if (hideTimer === null) return;
    timers.clearTimeout(hideTimer);
    hideTimer = null;
  }

  return {
    toast: null,

    showToast: (kind, message) => {
      cancelHideTimer();
      counter += 1;
      set({ toast: { id: counter, kind, message } });
      hideTimer = timers.setTimeout(
        () => {
          hideTimer = null;
          set({ toast: null });
        },
        kind === 'error' ? ERROR_TOAST_MS : TOAST_MS,
      );
    },

    dismissToast: () => {
      cancelHideTimer();
      set({ toast: null });
    },
  };
}

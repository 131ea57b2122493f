import { useEffect } from 'react';
import { AppLayout } from './components/AppLayout';
import { discardWhenLeft, startRecovery, wasRestartedByShell } from './flows/recovery';
import { useDesignerStore } from './store';
import { globalTimers } from './store/timers';

// Once per start of the page, also where a development build mounts the root twice.
let recoveryStarted = false;

/**
 * Offers back the work a page left unsaved when it ended, and keeps the copy
 * of unsaved work from then on.
 */
function useRecoveryCopy() {
  useEffect(() => {
    if (recoveryStarted) return;
    recoveryStarted = true;
    const host = {
      store: useDesignerStore,
      storage: window.localStorage,
      timers: globalTimers,
      now: () => Date.now(),
      confirm: (question: string) => window.confirm(question),
    };
    const search = window.location.search;
    // The notice of a restart is for this start only, not for a later reload.
    if (wasRestartedByShell(search)) window.history.replaceState(null, '', window.location.pathname);
    void startRecovery(host, search).then((discard) => discardWhenLeft(window, host.now, discard));
  }, []);
}

export function App() {
  useRecoveryCopy();
  return <AppLayout />;
}

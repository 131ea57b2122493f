import { useEffect } from 'react';
import { AppLayout } from './components/AppLayout';
import { startRecovery, wasRestartedByShell } from './flows/recovery';
import { useDesignerStore } from './store';
import { globalTimers } from './store/timers';

// Once per start of the page, also where a development build mounts the root twice.
let recoveryStarted = false;

/**
 * Offers back the work a page left unsaved when its process ended, and keeps
 * the copy of unsaved work from then on. Leaving the page is only possible
 * once the user agreed to drop unsaved changes, so the copy goes with it.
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
    void startRecovery(host, search).then((discard) => window.addEventListener('pagehide', discard));
  }, []);
}

export function App() {
  useRecoveryCopy();
  return <AppLayout />;
}

import { useEffect } from 'react';
import { checkForUpdateAtStart } from './flows';
import { useDesignerStore } from './store';

// The check runs once per start of the page, also where a development build
// mounts the root twice; its notice appears only while the page is shown.
let updateCheckStarted = false;
let appShown = false;

export function App() {
  useEffect(() => {
    appShown = true;
    if (!updateCheckStarted) {
      updateCheckStarted = true;
      void checkForUpdateAtStart(useDesignerStore.getState().showToast, () => appShown);
    }
    return () => {
      appShown = false;
    };
  }, []);
  return <div className="app-root">Tesarin HMI Designer</div>;
}

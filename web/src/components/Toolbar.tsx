import { useState } from 'react';
import { runCheckForUpdates } from '../flows';
import { useDesignerStore } from '../store';
import { selectIsDirty, selectTheme } from './selectors';

interface ToolbarProps {
  onPreview(): void;
}

export function Toolbar({ onPreview }: ToolbarProps) {
  const theme = useDesignerStore(selectTheme);
  const isDirty = useDesignerStore(selectIsDirty);
  const [updateRunning, setUpdateRunning] = useState(false);
  // Set while an update downloads; a function in state is stored through an
  // updater, or React would call it.
  const [cancelUpdate, setCancelUpdate] = useState<(() => void) | null>(null);
  // Actions never change, so they are read once rather than subscribed to.
  const { setTheme, loadProject, saveProject, addScreen, exportHtml, showToast } = useDesignerStore.getState();

  function checkForUpdates() {
    void runCheckForUpdates({
      showToast,
      setBusy: setUpdateRunning,
      confirm: (question) => window.confirm(question),
      setCancel: (cancel) => setCancelUpdate(() => cancel),
    });
  }

  return (
    <div className="toolbar">
      <span className="toolbar-title">
        Tesarin HMI
        {isDirty && <span className="dirty-dot" title="Unsaved changes" />}
      </span>
      <button className="toolbar-btn" onClick={() => setTheme(theme === 'dark' ? 'light' : 'dark')}>
        {theme === 'dark' ? '\u2600' : '\u263d'}
      </button>
      <div className="toolbar-divider" />
      <button className="toolbar-btn" onClick={() => void loadProject()}>
        Open
      </button>
      <button className="toolbar-btn" title="Save Project (Cmd+S)" onClick={() => void saveProject()}>
        {isDirty ? 'Save \u2022' : 'Save'}
      </button>
      <div className="toolbar-divider" />
      <button className="toolbar-btn" onClick={addScreen}>
        + Screen
      </button>
      <div className="toolbar-spacer" />
      <button className="toolbar-btn primary" onClick={() => void exportHtml()}>
        Export HTML
      </button>
      <button className="toolbar-btn" title="Live Preview" onClick={onPreview}>
        Preview
      </button>
      <button className="toolbar-btn" title="Check for Updates" disabled={updateRunning} onClick={checkForUpdates}>
        {updateRunning ? '\u2026' : 'Check for Updates'}
      </button>
      {cancelUpdate && (
        <button className="toolbar-btn" title="Stop the update download" onClick={cancelUpdate}>
          Cancel Update
        </button>
      )}
    </div>
  );
}

import { invoke, loadDialogs } from '../bridge';
import { projectFileMisfit } from '../model/projectShape';
import { OPEN_PROJECT_DIALOG, SAVE_PROJECT_DIALOG } from './dialogs';
import { failureText } from './failureText';
import type { FlowContext } from './flowContext';
import { PROJECT_SAVED, loadFailed, openedPath, saveFailed } from './messages';
import { readProjectFile, serializeProjectFile } from './projectFile';

/** Writes the project to its file, asking for a path the first time. */
export async function saveProject({ get, set }: FlowContext): Promise<boolean> {
  const { showToast } = get();
  // 1. The text is what the project was when the user asked, before any dialog.
  const data = serializeProjectFile(get());
  try {
    // 2-3.
    const pathAtStart = get().projectPath;
    let path = pathAtStart;
    if (path === null) {
      const { save } = await loadDialogs();
      path = await save(SAVE_PROJECT_DIALOG);
      if (path === null) return false;
    }
    await invoke('save_project_data', { path, data });
    // 4. The chosen path is kept only once the write succeeded. An edit made
    // while the write was pending is not in the file, so the project stays
    // unsaved unless its keys still give the text that was written. A project
    // opened meanwhile keeps its own path, so its next save cannot go into
    // the file written here.
    if (get().projectPath === pathAtStart) {
      const unchangedSinceStart = serializeProjectFile(get()) === data;
      set(unchangedSinceStart ? { projectPath: path, isDirty: false } : { projectPath: path });
    }
    showToast('success', PROJECT_SAVED);
    return true;
  } catch (failure) {
    showToast('error', saveFailed(failureText(failure)));
    return false;
  }
}

/** Replaces the project with one the user picks, without asking about unsaved changes. */
export async function loadProject({ get, set, clearUndoHistory }: FlowContext): Promise<boolean> {
  const { showToast } = get();
  try {
    // 1.
    const { open } = await loadDialogs();
    const path = await open(OPEN_PROJECT_DIALOG);
    if (path === null) return false;
    // 2-3.
    const text = await invoke<string>('load_project_data', { path });
    const document: unknown = JSON.parse(text);
    // A file of other shapes is refused before anything changes, so the open
    // project stays as it was and no panel is left to throw while drawing.
    const misfit = projectFileMisfit(document);
    if (misfit !== null) {
      showToast('error', loadFailed(misfit));
      return false;
    }
    // 4.
    get().disconnectPlc();
    clearUndoHistory();
    // 5. One store change.
    set({
      ...readProjectFile(document),
      projectPath: path,
      activeScreenIndex: 0,
      selectedWidgetId: null,
      isDirty: false,
      canUndo: false,
      canRedo: false,
    });
    // 6.
    showToast('success', openedPath(path));
    return true;
  } catch (failure) {
    showToast('error', loadFailed(failureText(failure)));
    return false;
  }
}

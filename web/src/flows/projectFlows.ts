import { invoke, loadDialogs } from '../bridge';
import { OPEN_PROJECT_DIALOG, SAVE_PROJECT_DIALOG } from './dialogs';
import { failureText } from './failureText';
import type { FlowContext } from './flowContext';
import { heldTexts } from './heldTexts';
import { baseNameOf } from './paths';
import {
  OPEN_DISCARDS_CHANGES,
  PROJECT_SAVED,
  loadFailed,
  openedPath,
  projectSavedKeeping,
  saveFailed,
} from './messages';
import { parseProjectFile, readProjectFile, serializeProjectFile } from './projectFile';

/** The file name of a path, which the save dialog proposes again in a folder of the user's choice. */
function fileNameOf(path: string): string {
  return baseNameOf(path) || SAVE_PROJECT_DIALOG.defaultPath!;
}

/**
 * Writes the project to its file, asking for a path the first time. When the
 * project's own file cannot be written (a read-only place, a folder that has
 * gone), the save dialog is offered at once, so the work can go elsewhere.
 */
export async function saveProject({ get, set }: FlowContext): Promise<boolean> {
  const { showToast } = get();
  // 1. The text is what the project was when the user asked, before any dialog.
  const data = serializeProjectFile(get());
  const pathAtStart = get().projectPath;
  // Fields holding text they give no value for keep the values from before,
  // which is what the file gets; the notice says so.
  const held = heldTexts();
  const savedNotice = held.length === 0 ? PROJECT_SAVED : projectSavedKeeping(held);

  async function writeTo(path: string): Promise<void> {
    await invoke('save_project_data', { path, data });
    // The chosen path is kept only once the write succeeded. An edit made
    // while the write was pending is not in the file, so the project stays
    // unsaved unless its keys still give the text that was written. A project
    // opened meanwhile keeps its own path, so its next save cannot go into
    // the file written here.
    if (get().projectPath === pathAtStart) {
      const unchangedSinceStart = serializeProjectFile(get()) === data;
      set(unchangedSinceStart ? { projectPath: path, isDirty: false } : { projectPath: path });
    }
    showToast('success', savedNotice);
  }

  // 2. The project's own file.
  if (pathAtStart !== null) {
    try {
      await writeTo(pathAtStart);
      return true;
    } catch (failure) {
      showToast('error', saveFailed(failureText(failure)));
    }
  }
  // 3. A path from the save dialog: the first time, or in place of a file that could not be written.
  try {
    const { save } = await loadDialogs();
    const dialog =
      pathAtStart === null ? SAVE_PROJECT_DIALOG : { ...SAVE_PROJECT_DIALOG, defaultPath: fileNameOf(pathAtStart) };
    const path = await save(dialog);
    if (path === null) return false;
    await writeTo(path);
    return true;
  } catch (failure) {
    showToast('error', saveFailed(failureText(failure)));
    return false;
  }
}

/** Replaces the project with one the user picks, asking first when the open one has unsaved changes. */
export async function loadProject({ get, set, clearUndoHistory, confirm }: FlowContext): Promise<boolean> {
  const { showToast } = get();
  try {
    if (get().isDirty && !(await confirm(OPEN_DISCARDS_CHANGES))) return false;
    // 1. Ask which file to open; cancelling changes nothing.
    const { open } = await loadDialogs();
    const path = await open(OPEN_PROJECT_DIALOG);
    if (path === null) return false;
    // 2-3. Read the file and check that it is a project.
    const text = await invoke<string>('load_project_data', { path });
    const parsed = parseProjectFile(text);
    // A file that is no JSON, or of other shapes, is refused before anything
    // changes, so the open project stays as it was, keeps its path, and no
    // panel is left to throw while drawing.
    if ('misfit' in parsed) {
      showToast('error', loadFailed(parsed.misfit));
      return false;
    }
    // 4. Leave the old project's PLC connection and undo history behind.
    get().disconnectPlc();
    clearUndoHistory();
    // 5. One store change.
    set({
      ...readProjectFile(parsed.document),
      projectPath: path,
      activeScreenIndex: 0,
      selectedWidgetId: null,
      isDirty: false,
      canUndo: false,
      canRedo: false,
    });
    // 6. Say which file was opened.
    showToast('success', openedPath(path));
    return true;
  } catch (failure) {
    showToast('error', loadFailed(failureText(failure)));
    return false;
  }
}

import type { HmiScreen } from '../model/types';

export const UNDO_LIMIT = 50;
export const UNDO_COALESCE_MS = 400;

/** The store keys that every history operation sets. */
export interface HistoryFlags {
  canUndo: boolean;
  canRedo: boolean;
  isDirty: boolean;
}

/** What `undo` and `redo` hand back: the restored screens and the new flags. */
export interface HistoryRestore extends HistoryFlags {
  screens: HmiScreen[];
}

export interface UndoHistory {
  pushUndoSnapshot(screens: HmiScreen[]): HistoryFlags;
  pushUndoSnapshotCoalesced(screens: HmiScreen[]): Partial<HistoryFlags>;
  undo(current: HmiScreen[]): HistoryRestore | null;
  redo(current: HmiScreen[]): HistoryRestore | null;
  clearUndoHistory(): void;
}

/**
 * The undo history of the screen list. It lives beside the store rather than
 * in it: snapshots are compact JSON texts of whole screen lists, so a restored
 * list shares nothing with the state it replaces. Each operation returns the
 * store keys it changes, and the calling action sets them together with its
 * own change in one store update.
 */
export function createUndoHistory(now: () => number = Date.now): UndoHistory {
  let undoList: string[] = [];
  let redoList: string[] = [];
  let lastSnapshotAt = 0;

  function pushUndoSnapshot(screens: HmiScreen[]): HistoryFlags {
    undoList.push(JSON.stringify(screens));
    if (undoList.length > UNDO_LIMIT) undoList.shift();
    redoList = [];
    lastSnapshotAt = now();
    return { canUndo: true, canRedo: false, isDirty: true };
  }

  // The window is counted from the last snapshot, not from the last edit, so
  // a long run of quick edits still yields a snapshot every 400 ms.
  function pushUndoSnapshotCoalesced(screens: HmiScreen[]): Partial<HistoryFlags> {
    if (now() - lastSnapshotAt < UNDO_COALESCE_MS) {
      redoList = [];
      return { canRedo: false, isDirty: true };
    }
    return pushUndoSnapshot(screens);
  }

  function undo(current: HmiScreen[]): HistoryRestore | null {
    const text = undoList.pop();
    if (text === undefined) return null;
    redoList.push(JSON.stringify(current));
    return { screens: JSON.parse(text) as HmiScreen[], canUndo: undoList.length > 0, canRedo: true, isDirty: true };
  }

  function redo(current: HmiScreen[]): HistoryRestore | null {
    const text = redoList.pop();
    if (text === undefined) return null;
    undoList.push(JSON.stringify(current));
    return { screens: JSON.parse(text) as HmiScreen[], canUndo: true, canRedo: redoList.length > 0, isDirty: true };
  }

  function clearUndoHistory(): void {
    undoList = [];
    redoList = [];
    lastSnapshotAt = 0;
  }

  return { pushUndoSnapshot, pushUndoSnapshotCoalesced, undo, redo, clearUndoHistory };
}

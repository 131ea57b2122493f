import type { HmiScreen } from '../model/types';
import type { DesignerStore } from './designerState';
import type { HistoryFlags, UndoHistory } from './history';
import type { SliceContext } from './sliceContext';

/**
 * What an action does to the undo history before it changes the store:
 * `push` takes a snapshot of the screen list (pushUndoSnapshot), `coalesce`
 * takes one unless another was taken within UNDO_COALESCE_MS
 * (pushUndoSnapshotCoalesced), `none` leaves the history alone.
 */
export type HistoryStep = 'push' | 'coalesce' | 'none';

/** The names of a slice's actions, its keys that hold functions. */
export type ActionName<Slice> = {
  [Key in keyof Slice]: Slice[Key] extends (...args: never[]) => unknown ? Key : never;
}[keyof Slice];

/** The history step of each action of a slice, declared beside its actions. */
export type HistorySteps<Slice> = { readonly [Name in ActionName<Slice>]: HistoryStep };

/** What an edit gives: the keys it changes, or null when the action does nothing at all, not even its step. */
export type Change = Partial<DesignerStore> | null;

/** Each action's change, worked out from the state before the action and its arguments. */
export type Edits<Slice> = {
  [Name in ActionName<Slice>]: Slice[Name] extends (...args: infer Args) => void
    ? (state: DesignerStore, ...args: Args) => Change
    : never;
};

type AnyEdit = (state: DesignerStore, ...args: unknown[]) => Change;

function takeStep(history: UndoHistory, step: HistoryStep, screens: HmiScreen[]): Partial<HistoryFlags> {
  switch (step) {
    case 'push':
      return history.pushUndoSnapshot(screens);
    case 'coalesce':
      return history.pushUndoSnapshotCoalesced(screens);
    case 'none':
      return {};
  }
}

/**
 * Makes a slice's actions from their declared steps and their edits. An
 * action takes its step on the screen list as it stands before the change,
 * and sets the step's flags together with the change in one store update; an
 * edit that gives null leaves the state itself in place, so no subscriber is
 * told and the history is not touched.
 */
export function bindEdits<Slice>(
  { set, history }: SliceContext,
  steps: HistorySteps<Slice>,
  edits: Edits<Slice>,
): Pick<Slice, ActionName<Slice>> {
  const actions: Record<string, (...args: unknown[]) => void> = {};
  for (const name of Object.keys(edits) as (ActionName<Slice> & string)[]) {
    const edit = edits[name] as AnyEdit;
    const step = steps[name];
    actions[name] = (...args) =>
      set((state) => {
        const change = edit(state, ...args);
        if (change === null) return state;
        return { ...takeStep(history, step, state.screens), ...change };
      });
  }
  return actions as Pick<Slice, ActionName<Slice>>;
}

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { gaugeWidget as widget } from '../testing/gaugeWidget';
import { makeTestStore } from '../testing/testStore';
import type { DesignerStore } from './designerState';
import { HISTORY_STEPS } from './designerStore';
import type { HistoryStep } from './historySteps';

const { id: _, ...TEMPLATE } = widget('t');

// Two calls at the same moment: each push is its own undo step, a coalesced
// edit joins the snapshot the first call took, and no step leaves nothing to undo.
const UNDOS_AFTER_TWO_QUICK_CALLS: Record<HistoryStep, number> = { push: 2, coalesce: 1, none: 0 };

const CASES: { step: HistoryStep; action: keyof typeof HISTORY_STEPS; run(state: DesignerStore): void }[] = [
  { step: 'push', action: 'addScreen', run: (state) => state.addScreen() },
  { step: 'push', action: 'deleteWidget', run: (state) => state.deleteWidget('w') },
  { step: 'push', action: 'beginWidgetDrag', run: (state) => state.beginWidgetDrag() },
  { step: 'push', action: 'addTemplateWidgets', run: (state) => state.addTemplateWidgets([TEMPLATE]) },
  { step: 'push', action: 'bringToFront', run: (state) => state.bringToFront('w') },
  { step: 'push', action: 'pasteWidget', run: (state) => state.pasteWidget() },
  { step: 'coalesce', action: 'updateScreen', run: (state) => state.updateScreen('a', { name: 'Pumps' }) },
  { step: 'coalesce', action: 'updateWidget', run: (state) => state.updateWidget('w', { label: 'Level' }) },
  { step: 'coalesce', action: 'bindVariable', run: (state) => state.bindVariable('w', 'Level', 'REAL') },
  { step: 'none', action: 'moveWidget', run: (state) => state.moveWidget('w', 300, 200) },
  { step: 'none', action: 'resizeWidget', run: (state) => state.resizeWidget('w', 10, 10) },
  {
    step: 'none',
    action: 'addTag',
    run: (state) => state.addTag({ name: 'Level', plcVariable: 'level', plcIp: '', dataType: 'REAL', access: 'read' }),
  },
  { step: 'none', action: 'setKioskMode', run: (state) => state.setKioskMode(true) },
  { step: 'none', action: 'setActiveScreen', run: (state) => state.setActiveScreen(1) },
];

function undoAll(store: ReturnType<typeof makeTestStore>): number {
  let undos = 0;
  for (; store.getState().canUndo; undos += 1) store.getState().undo();
  return undos;
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(1_000_000);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('history steps', () => {
  it('every action of the store declares one', () => {
    const state = makeTestStore().getState();
    const actions = Object.keys(state).filter((key) => typeof state[key as keyof DesignerStore] === 'function');
    expect(Object.keys(HISTORY_STEPS).sort()).toEqual(actions.sort());
  });

  it.each(CASES)('$action declares $step, and undo sees it', ({ step, action, run }) => {
    expect(HISTORY_STEPS[action]).toBe(step);
    const store = makeTestStore();
    store.setState({
      screens: [
        { id: 'a', name: 'A', backgroundColor: '#1e1e2e', widgets: [widget('w'), widget('v')] },
        { id: 'b', name: 'B', backgroundColor: '#1e1e2e', widgets: [] },
      ],
      clipboard: widget('v'),
    });
    const before = store.getState().screens;
    run(store.getState());
    run(store.getState());
    const after = store.getState().screens;
    expect(undoAll(store)).toBe(UNDOS_AFTER_TWO_QUICK_CALLS[HISTORY_STEPS[action]]);
    expect(store.getState().screens).toEqual(HISTORY_STEPS[action] === 'none' ? after : before);
  });
});

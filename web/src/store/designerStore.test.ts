import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { gaugeWidget as widget } from '../testing/gaugeWidget';
import { makeTestStore } from '../testing/testStore';
import { DEFAULT_SCREENS } from './defaults';
import { translationOf } from './languages';
import type { HmiScreen, HmiWidget, WidgetType } from '../model/types';

function screen(id: string, widgets: HmiWidget[] = []): HmiScreen {
  return { id, name: `Screen ${id}`, backgroundColor: '#1e1e2e', widgets };
}

function storeWith(screens: HmiScreen[], activeScreenIndex = 0) {
  const store = makeTestStore();
  store.setState({ screens, activeScreenIndex });
  return store;
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(1_000_000);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('initial state', () => {
  it('starts with the one default screen and the documented defaults', () => {
    const state = makeTestStore().getState();
    expect(state.screens).toBe(DEFAULT_SCREENS);
    expect(state.screens).toEqual([
      { id: expect.stringMatching(/^[0-9a-z]{1,8}$/), name: 'Main Screen', backgroundColor: '#1e1e2e', widgets: [] },
    ]);
    expect(state).toMatchObject({
      activeScreenIndex: 0,
      selectedWidgetId: null,
      zoom: 1,
      theme: 'dark',
      plcIp: '192.168.1.100',
      defaultLanguage: 'en',
      rpi5Port: 8080,
      isDirty: false,
      canUndo: false,
    });
  });
});

describe('screens', () => {
  it('leaves a project with one screen untouched when that screen is deleted', () => {
    const store = makeTestStore();
    const before = store.getState();
    store.getState().deleteScreen(before.screens[0].id);
    expect(store.getState()).toBe(before);
    store.getState().undo();
    expect(store.getState()).toBe(before);
  });

  it.each([
    { name: 'a screen before the active one keeps the index', active: 1, deleted: 'a', expected: 1, shown: 'c' },
    { name: 'the active last screen hands over to the new last one', active: 2, deleted: 'c', expected: 1, shown: 'b' },
    { name: 'an unknown id keeps every screen', active: 2, deleted: 'x', expected: 2, shown: 'c' },
  ])('deleting $name', ({ active, deleted, expected, shown }) => {
    const store = storeWith([screen('a'), screen('b'), screen('c')], active);
    store.setState({ selectedWidgetId: 'w' });
    store.getState().deleteScreen(deleted);
    const state = store.getState();
    expect(state.activeScreenIndex).toBe(expected);
    expect(state.screens[state.activeScreenIndex].id).toBe(shown);
    expect(state).toMatchObject({ selectedWidgetId: null, isDirty: true, canUndo: true });
  });

  it('names a new screen by the count of screens, so a name may repeat after deletions', () => {
    const store = storeWith([screen('a'), screen('b'), screen('c')]);
    store.getState().deleteScreen('a');
    store.getState().addScreen();
    const { screens, activeScreenIndex } = store.getState();
    expect(screens.map((each) => each.name)).toEqual(['Screen b', 'Screen c', 'Screen 3']);
    expect(activeScreenIndex).toBe(2);
  });

  it('undoing an added screen while it is active shows the last remaining screen', () => {
    const store = storeWith([screen('a'), screen('b')]);
    store.getState().addScreen();
    store.getState().undo();
    const state = store.getState();
    expect(state.screens.map((each) => each.id)).toEqual(['a', 'b']);
    expect(state).toMatchObject({ activeScreenIndex: 1, canUndo: false, canRedo: true });
  });

  it('updateScreen changes the screen with that id even when another one is active', () => {
    const store = storeWith([screen('a'), screen('b')], 0);
    store.getState().updateScreen('b', { name: 'Pumps' });
    expect(store.getState().screens[1].name).toBe('Pumps');
  });
});

describe('undo history', () => {
  function labelEditsAt(store: ReturnType<typeof storeWith>, times: number[]) {
    const start = Date.now();
    times.forEach((time, index) => {
      vi.setSystemTime(start + time);
      store.getState().updateWidget('w', { label: `edit ${index}` });
    });
  }

  it('takes snapshots of a run of edits at 0 and 450 ms only, counting from the last snapshot', () => {
    const store = storeWith([screen('a', [widget('w')])]);
    labelEditsAt(store, [0, 150, 300, 450, 600]);
    const label = () => store.getState().screens[0].widgets[0].label;
    expect(label()).toBe('edit 4');
    store.getState().undo();
    expect(label()).toBe('edit 2');
    store.getState().undo();
    expect(label()).toBe('Gauge');
    expect(store.getState().canUndo).toBe(false);
  });

  it('an edit within 400 ms of a snapshot empties the redo list', () => {
    const store = storeWith([screen('a', [widget('w')])]);
    store.getState().updateWidget('w', { label: 'first' });
    store.getState().undo();
    expect(store.getState().canRedo).toBe(true);
    vi.advanceTimersByTime(100);
    store.getState().updateWidget('w', { label: 'second' });
    const afterEdit = store.getState();
    expect(afterEdit.canRedo).toBe(false);
    store.getState().redo();
    expect(store.getState()).toBe(afterEdit);
  });

  it('keeps 50 snapshots: the 51st drops the oldest', () => {
    const store = makeTestStore();
    for (let count = 0; count < 51; count += 1) store.getState().addScreen();
    for (let count = 0; count < 50; count += 1) store.getState().undo();
    const oldest = store.getState();
    expect(oldest.screens).toHaveLength(2);
    expect(oldest.canUndo).toBe(false);
    store.getState().undo();
    expect(store.getState()).toBe(oldest);
    for (let count = 0; count < 50; count += 1) store.getState().redo();
    expect(store.getState().screens).toHaveLength(52);
    expect(store.getState().canRedo).toBe(false);
  });

  it('restores whole copies that share nothing with the state they replace', () => {
    const original = screen('a', [widget('w')]);
    const store = storeWith([original, screen('b')]);
    store.getState().deleteWidget('w');
    store.getState().undo();
    const restored = store.getState().screens;
    expect(restored).toEqual([original, screen('b')]);
    expect(restored[0]).not.toBe(original);
    expect(store.getState().selectedWidgetId).toBeNull();
  });

  it('a drag pushes once at mouse-down; moving and resizing take no step', () => {
    const store = storeWith([screen('a', [widget('w')])]);
    store.getState().beginWidgetDrag();
    store.getState().moveWidget('w', 300, 200);
    store.getState().resizeWidget('w', 10, 10);
    expect(store.getState().screens[0].widgets[0]).toMatchObject({ x: 300, y: 200, width: 30, height: 30 });
    store.getState().undo();
    expect(store.getState().screens[0].widgets[0]).toMatchObject({ x: 10, y: 20, width: 120, height: 120 });
    expect(store.getState().canUndo).toBe(false);
  });
});

describe('widgets', () => {
  it('adds a widget with the default keys of its type and selects it', () => {
    const store = storeWith([screen('a')]);
    store.getState().addWidget('slider', 40, 50);
    const [added] = store.getState().screens[0].widgets;
    expect(added).toEqual({
      id: expect.stringMatching(/^[0-9a-z]{1,8}$/),
      type: 'slider',
      x: 40,
      y: 50,
      width: 200,
      height: 60,
      label: 'Slider',
      variableName: '',
      min: 0,
      max: 100,
      color: '#22c55e',
      fontSize: 14,
    });
    expect(Object.keys(added)).toEqual([
      'id',
      'type',
      'x',
      'y',
      'width',
      'height',
      'label',
      'variableName',
      'min',
      'max',
      'color',
      'fontSize',
    ]);
    expect(store.getState().selectedWidgetId).toBe(added.id);
  });

  it.each(['knob', 'constructor', 'toString', '__proto__'])(
    'adds nothing, not even a history step, for the type %j',
    (type) => {
      const store = storeWith([screen('a')]);
      const before = store.getState();
      store.getState().addWidget(type as WidgetType, 40, 50);
      expect(store.getState()).toBe(before);
    },
  );

  it.each([
    {
      name: 'bringToFront with no zIndex anywhere gives 1',
      widgets: [widget('w'), widget('v')],
      actions: ['front'],
      expected: 1,
    },
    {
      name: 'bringToFront twice gives 2',
      widgets: [widget('w'), widget('v')],
      actions: ['front', 'front'],
      expected: 2,
    },
    {
      name: 'bringToFront goes above the highest',
      widgets: [widget('w'), widget('v', { zIndex: 7 })],
      actions: ['front'],
      expected: 8,
    },
    {
      name: 'sendToBack gives 0 although all others are at 0',
      widgets: [widget('w', { zIndex: 3 }), widget('v', { zIndex: 0 })],
      actions: ['back'],
      expected: 0,
    },
  ])('$name', ({ widgets, actions, expected }) => {
    const store = storeWith([screen('a', widgets)]);
    for (const action of actions) {
      if (action === 'front') store.getState().bringToFront('w');
      else store.getState().sendToBack('w');
    }
    expect(store.getState().screens[0].widgets[0].zIndex).toBe(expected);
  });

  it('pastes each copy 20 units right and down of the copied widget, the clipboard unchanged', () => {
    const store = storeWith([screen('a', [widget('w', { x: 100, y: 50 })])]);
    store.getState().pasteWidget();
    expect(store.getState().canUndo).toBe(false);
    store.getState().copyWidget('w');
    store.getState().pasteWidget();
    store.getState().pasteWidget();
    const [, first, second] = store.getState().screens[0].widgets;
    expect([first, second].map(({ x, y }) => [x, y])).toEqual([
      [120, 70],
      [120, 70],
    ]);
    expect(first.id).not.toBe(second.id);
    expect(store.getState().selectedWidgetId).toBe(second.id);
    expect(store.getState().clipboard).toMatchObject({ id: 'w', x: 100, y: 50 });
  });

  it('bindVariable keeps the previous data type when given an empty one', () => {
    const store = storeWith([screen('a', [widget('w'), widget('v', { dataType: 'REAL' })])]);
    store.getState().bindVariable('w', 'Level', '');
    store.getState().bindVariable('v', 'Temp', '');
    const [w, v] = store.getState().screens[0].widgets;
    expect(w).toMatchObject({ variableName: 'Level' });
    expect('dataType' in w).toBe(false);
    expect(v).toMatchObject({ variableName: 'Temp', dataType: 'REAL' });
  });

  it('adds template widgets with new ids and selects the last; an empty template selects nothing', () => {
    const store = storeWith([screen('a')]);
    const { id: _, ...template } = widget('t');
    store.getState().addTemplateWidgets([template, { ...template, label: 'Second' }]);
    const widgets = store.getState().screens[0].widgets;
    expect(widgets.map((each) => each.label)).toEqual(['Gauge', 'Second']);
    expect(store.getState().selectedWidgetId).toBe(widgets[1].id);
    store.getState().addTemplateWidgets([]);
    expect(store.getState().selectedWidgetId).toBeNull();
  });

  it('replaces only the records on the changed path', () => {
    const store = storeWith([screen('a', [widget('w'), widget('v')]), screen('b', [widget('u')])]);
    const before = store.getState().screens;
    store.getState().updateWidget('w', { color: '#ff0000' });
    const after = store.getState().screens;
    expect(after).not.toBe(before);
    expect(after[0]).not.toBe(before[0]);
    expect(after[0].widgets[0]).not.toBe(before[0].widgets[0]);
    expect(after[0].widgets[1]).toBe(before[0].widgets[1]);
    expect(after[1]).toBe(before[1]);
  });

  it('an unknown widget id changes no record but still takes the step and marks the project changed', () => {
    const store = storeWith([screen('a', [widget('w')])]);
    const before = store.getState().screens;
    store.getState().updateWidget('missing', { label: 'x' });
    store.getState().moveWidget('missing', 1, 1);
    expect(store.getState().screens).toBe(before);
    expect(store.getState()).toMatchObject({ isDirty: true, canUndo: true });
  });
});

describe('view and settings', () => {
  it.each([
    [5, 3],
    [0.1, 0.25],
    [1.5, 1.5],
  ])('setZoom(%s) gives %s without marking the project changed', (factor, zoom) => {
    const store = makeTestStore();
    store.getState().setZoom(factor);
    expect(store.getState()).toMatchObject({ zoom, isDirty: false });
  });

  it.each([
    [Number.NaN, 8080],
    [Number.POSITIVE_INFINITY, 8080],
    [70000, 70000],
  ])('setRpi5Port(%s) stores %s', (port, stored) => {
    const store = makeTestStore();
    store.getState().setRpi5Port(port);
    expect(store.getState()).toMatchObject({ rpi5Port: stored, isDirty: true });
  });

  it('adds a language once and moves the default to the first one left when it is removed', () => {
    const store = makeTestStore();
    store.getState().addLanguage('de');
    store.getState().setTranslation('Start', 'de', 'Starten');
    store.getState().addLanguage('fr');
    store.setState({ isDirty: false });
    const before = store.getState();
    store.getState().addLanguage('de');
    expect(store.getState()).toBe(before);

    store.getState().setDefaultLanguage('fr');
    store.getState().removeLanguage('fr');
    expect(store.getState()).toMatchObject({ translations: { de: { Start: 'Starten' } }, defaultLanguage: 'de' });
    store.getState().removeLanguage('de');
    expect(store.getState()).toMatchObject({ translations: {}, defaultLanguage: 'en' });
  });

  it("looks translations up among the set's own entries only", () => {
    const translations = { de: { Start: 'Starten' } };
    expect(translationOf(translations, 'de', 'Start')).toBe('Starten');
    for (const [code, source] of [
      ['de', 'toString'],
      ['de', '__proto__'],
      ['constructor', 'name'],
      ['hasOwnProperty', 'x'],
    ]) {
      expect(translationOf(translations, code, source), `${code} ${source}`).toBeUndefined();
    }
  });

  it('collects each translatable text once, at its first place', () => {
    const store = storeWith([
      { ...screen('a', [widget('w', { label: 'Level' }), widget('v', { label: '' })]), name: '' },
      { ...screen('b', [widget('u', { label: 'Level' })]), name: 'Pumps' },
    ]);
    store.setState({
      alarms: [
        { id: 'r', source: 'plc', variableName: 'x', severity: 'warning', message: 'Pumps' },
        { id: 's', source: 'plc', variableName: 'y', severity: 'critical', message: 'Hot' },
      ],
    });
    expect(store.getState().collectTranslatableStrings()).toEqual(['', 'Level', 'Pumps', 'Hot']);
  });

  it('gives added tags and alarm rules their own ids', () => {
    const store = makeTestStore();
    store
      .getState()
      .addTag({ name: 'Level', plcVariable: 'Level', plcIp: '127.0.0.1', dataType: 'REAL', access: 'readwrite' });
    store.getState().addAlarm({ source: 'plc', variableName: 'Hot', severity: 'critical', message: 'Too hot' });
    const { tags, alarms, isDirty } = store.getState();
    expect(tags[0].id).toMatch(/^[0-9a-z]{1,8}$/);
    expect(alarms[0].id).toMatch(/^[0-9a-z]{1,8}$/);
    expect(isDirty).toBe(true);
  });
});

describe('notifications', () => {
  it('a new notification replaces the shown one and gets its own full time', () => {
    const store = makeTestStore();
    store.getState().showToast('success', 'Project saved');
    expect(store.getState().toast).toEqual({ id: 1, kind: 'success', message: 'Project saved' });
    vi.advanceTimersByTime(1000);
    store.getState().showToast('info', 'You are up to date');
    expect(store.getState().toast).toEqual({ id: 2, kind: 'info', message: 'You are up to date' });
    vi.advanceTimersByTime(3999);
    expect(store.getState().toast?.id).toBe(2);
    vi.advanceTimersByTime(1);
    expect(store.getState().toast).toBeNull();
  });

  it('an error stays 6000 ms', () => {
    const store = makeTestStore();
    store.getState().showToast('error', 'Save failed: disk full');
    vi.advanceTimersByTime(5999);
    expect(store.getState().toast?.message).toBe('Save failed: disk full');
    vi.advanceTimersByTime(1);
    expect(store.getState().toast).toBeNull();
  });

  it('a dismissed notification leaves no timer running', () => {
    const store = makeTestStore();
    store.getState().showToast('error', 'x');
    store.getState().dismissToast();
    expect(store.getState().toast).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
  });
});

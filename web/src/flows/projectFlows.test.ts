import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_SCREENS } from '../store/defaults';
import { holdText } from './heldTexts';
import type { HmiScreen } from '../model/types';
import { installFakeShell, rejectWith } from '../testing/fakeShell';
import { makeTestStore } from '../testing/testStore';

const SCREENS: HmiScreen[] = [
  {
    id: 's1',
    name: 'Überblick',
    backgroundColor: '#101010',
    widgets: [
      {
        id: 'w1',
        type: 'gauge',
        x: 12.5,
        y: 40,
        width: 120,
        height: 120,
        label: 'Level',
        variableName: 'Tank_Level',
        min: 0,
        max: 100,
        color: '#22c55e',
        fontSize: 14,
        dataType: 'REAL',
        zIndex: 2,
      },
    ],
  },
];

function projectStore() {
  const store = makeTestStore();
  store.setState({
    screens: SCREENS,
    plcIp: '127.0.0.1:8765',
    scadaUrl: 'http://127.0.0.1:9000',
    alarms: [{ id: 'a1', source: 'plc', variableName: 'Hot', severity: 'critical', message: 'Zu heiß' }],
    accessConfig: {
      operatorPinHash: 'o'.repeat(64),
      supervisorPinHash: '',
      salt: 'f'.repeat(32),
      autoLogoutMinutes: 5,
    },
    translations: { de: { Level: 'Füllstand' } },
    defaultLanguage: 'de',
    kioskMode: true,
    tags: [
      {
        id: 't1',
        name: 'Level',
        plcVariable: 'Tank_Level',
        plcIp: '127.0.0.1:8765',
        dataType: 'REAL',
        access: 'readwrite',
      },
    ],
    rpi5Ip: '127.0.0.1',
    rpi5Port: 8081,
    isDirty: true,
  });
  return store;
}

// The file as the designer writes it: compact, keys in their fixed order,
// non-ASCII as it is.
const PROJECT_TEXT =
  '{"screens":[{"id":"s1","name":"Überblick","backgroundColor":"#101010","widgets":[{"id":"w1","type":"gauge","x":12.5,"y":40,"width":120,"height":120,"label":"Level","variableName":"Tank_Level","min":0,"max":100,"color":"#22c55e","fontSize":14,"dataType":"REAL","zIndex":2}]}],' +
  '"plcIp":"127.0.0.1:8765","version":"0.3","scadaUrl":"http://127.0.0.1:9000",' +
  '"alarms":[{"id":"a1","source":"plc","variableName":"Hot","severity":"critical","message":"Zu heiß"}],' +
  `"accessConfig":{"operatorPinHash":"${'o'.repeat(64)}","supervisorPinHash":"","salt":"${'f'.repeat(32)}","autoLogoutMinutes":5},` +
  '"translations":{"de":{"Level":"Füllstand"}},"defaultLanguage":"de","kioskMode":true,' +
  '"tags":[{"id":"t1","name":"Level","plcVariable":"Tank_Level","plcIp":"127.0.0.1:8765","dataType":"REAL","access":"readwrite"}],' +
  '"rpi5Ip":"127.0.0.1","rpi5Port":8081}';

const SAVE_DIALOG = {
  options: {
    title: 'Save Project',
    filters: [{ name: 'Tesarin HMI Project', extensions: ['thmi'] }],
    defaultPath: 'hmi-project.thmi',
  },
};
const OPEN_DIALOG = {
  options: { title: 'Open Project', filters: [{ name: 'Tesarin HMI Project', extensions: ['thmi'] }], multiple: false },
};

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('saveProject', () => {
  it('asks for a path the first time, writes the project text and keeps the path', async () => {
    const written: Record<string, unknown>[] = [];
    const shell = installFakeShell({
      'plugin:dialog|save': () => '/projects/plant.thmi',
      save_project_data: (args) => void written.push(args),
    });
    const store = projectStore();
    await expect(store.getState().saveProject()).resolves.toBe(true);
    expect(shell.argsOf('plugin:dialog|save')).toEqual(SAVE_DIALOG);
    expect(written).toEqual([{ path: '/projects/plant.thmi', data: PROJECT_TEXT }]);
    expect(store.getState()).toMatchObject({
      projectPath: '/projects/plant.thmi',
      isDirty: false,
      toast: { kind: 'success', message: 'Project saved' },
    });

    await store.getState().saveProject();
    expect(shell.commandNames()).toEqual(['plugin:dialog|save', 'save_project_data', 'save_project_data']);
  });

  it('says which values it wrote in place of text that fields hold and give no value for', async () => {
    const written: Record<string, unknown>[] = [];
    installFakeShell({
      'plugin:dialog|save': () => '/projects/plant.thmi',
      save_project_data: (args) => void written.push(args),
    });
    const port = Symbol('port');
    const x = Symbol('x');
    holdText(port, { name: 'Port', text: '65536', kept: '8081' });
    holdText(x, { name: 'X', text: '12a', kept: '12.5' });
    try {
      const store = projectStore();
      await expect(store.getState().saveProject()).resolves.toBe(true);
      expect(written).toEqual([{ path: '/projects/plant.thmi', data: PROJECT_TEXT }]);
      expect(store.getState().toast).toMatchObject({
        kind: 'success',
        message: 'Project saved with the last accepted values: Port 8081 (not "65536"), X 12.5 (not "12a")',
      });
      holdText(x, null);
      await store.getState().saveProject();
      expect(store.getState().toast?.message).toBe(
        'Project saved with the last accepted value: Port 8081 (not "65536")',
      );
    } finally {
      holdText(port, null);
      holdText(x, null);
    }
  });

  it('writes the project as it was when the user asked, before the dialog answered', async () => {
    let written = '';
    let answerDialog: (path: string) => void = () => {};
    let dialogShown: () => void = () => {};
    const shown = new Promise<void>((resolve) => (dialogShown = resolve));
    installFakeShell({
      'plugin:dialog|save': () =>
        new Promise((resolve) => {
          answerDialog = resolve;
          dialogShown();
        }),
      save_project_data: ({ data }) => void (written = data as string),
    });
    const store = projectStore();
    const saved = store.getState().saveProject();
    await shown;
    store.getState().setRpi5Ip('127.0.0.2');
    answerDialog('/p.thmi');
    await saved;
    expect(written).toBe(PROJECT_TEXT);
  });

  it('keeps the project unsaved when it changed while the write was pending', async () => {
    let finishWrite: () => void = () => {};
    let writeStarted: () => void = () => {};
    const started = new Promise<void>((resolve) => (writeStarted = resolve));
    installFakeShell({
      save_project_data: () =>
        new Promise<void>((resolve) => {
          finishWrite = resolve;
          writeStarted();
        }),
    });
    const store = projectStore();
    store.setState({ projectPath: '/p.thmi' });
    const saved = store.getState().saveProject();
    await started;
    store.getState().addScreen();
    finishWrite();
    await expect(saved).resolves.toBe(true);
    expect(store.getState()).toMatchObject({ isDirty: true, toast: { kind: 'success', message: 'Project saved' } });
  });

  it('leaves a project opened while the first write was pending with its own path', async () => {
    let finishWrite: () => void = () => {};
    let writeStarted: () => void = () => {};
    const started = new Promise<void>((resolve) => (writeStarted = resolve));
    installFakeShell({
      'plugin:dialog|save': () => '/new.thmi',
      'plugin:dialog|open': () => '/projects/plant.thmi',
      load_project_data: () => PROJECT_TEXT,
      save_project_data: () =>
        new Promise<void>((resolve) => {
          finishWrite = resolve;
          writeStarted();
        }),
    });
    const store = projectStore();
    const saved = store.getState().saveProject();
    await started;
    await expect(store.getState().loadProject()).resolves.toBe(true);
    finishWrite();
    await expect(saved).resolves.toBe(true);
    expect(store.getState()).toMatchObject({ projectPath: '/projects/plant.thmi', isDirty: false });
  });

  it('a cancelled dialog gives false and shows nothing', async () => {
    installFakeShell({ 'plugin:dialog|save': () => null });
    const store = projectStore();
    await expect(store.getState().saveProject()).resolves.toBe(false);
    expect(store.getState()).toMatchObject({ toast: null, isDirty: true, projectPath: null });
  });

  it('a failed first save keeps no path, so the next save asks again', async () => {
    const shell = installFakeShell({
      'plugin:dialog|save': () => '/readonly/p.thmi',
      save_project_data: rejectWith('Permission denied (os error 13)'),
    });
    const store = projectStore();
    await expect(store.getState().saveProject()).resolves.toBe(false);
    expect(store.getState()).toMatchObject({
      projectPath: null,
      isDirty: true,
      toast: { kind: 'error', message: 'Save failed: Permission denied (os error 13)' },
    });
    await store.getState().saveProject();
    expect(shell.commandNames()).toEqual([
      'plugin:dialog|save',
      'save_project_data',
      'plugin:dialog|save',
      'save_project_data',
    ]);
  });

  describe("when the project's own file cannot be written", () => {
    const READ_ONLY = 'Read-only file system (os error 30)';
    function readOnlyProject(dialogAnswer: string | null) {
      const written: unknown[] = [];
      const shell = installFakeShell({
        'plugin:dialog|save': () => dialogAnswer,
        save_project_data: (args) => {
          if (String(args.path).startsWith('/media/cd/')) throw new Error(READ_ONLY);
          written.push(args);
        },
      });
      const store = projectStore();
      store.setState({ projectPath: '/media/cd/line.thmi' });
      return { shell, store, written };
    }

    it("offers the save dialog with the file's name, writes there and keeps that path", async () => {
      const { shell, store, written } = readOnlyProject('/home/ada/line.thmi');
      const toasts: (string | undefined)[] = [];
      store.subscribe((state, previous) => {
        if (state.toast !== previous.toast) toasts.push(state.toast?.message);
      });
      await expect(store.getState().saveProject()).resolves.toBe(true);
      expect(shell.argsOf('plugin:dialog|save')).toEqual({
        options: { ...SAVE_DIALOG.options, defaultPath: 'line.thmi' },
      });
      expect(written).toEqual([{ path: '/home/ada/line.thmi', data: PROJECT_TEXT }]);
      expect(toasts).toEqual([`Save failed: ${READ_ONLY}`, 'Project saved']);
      expect(store.getState()).toMatchObject({ projectPath: '/home/ada/line.thmi', isDirty: false });

      await store.getState().saveProject();
      expect(shell.commandNames()).toEqual([
        'save_project_data',
        'plugin:dialog|save',
        'save_project_data',
        'save_project_data',
      ]);
    });

    it('keeps the failure shown and the project unsaved when the dialog is cancelled', async () => {
      const { store, written } = readOnlyProject(null);
      await expect(store.getState().saveProject()).resolves.toBe(false);
      expect(written).toEqual([]);
      expect(store.getState()).toMatchObject({
        projectPath: '/media/cd/line.thmi',
        isDirty: true,
        toast: { kind: 'error', message: `Save failed: ${READ_ONLY}` },
      });
    });

    it('reports a failure of the second place too, and asks once only', async () => {
      const { shell, store } = readOnlyProject('/media/cd/other.thmi');
      await expect(store.getState().saveProject()).resolves.toBe(false);
      expect(shell.commandNames()).toEqual(['save_project_data', 'plugin:dialog|save', 'save_project_data']);
      expect(store.getState()).toMatchObject({ projectPath: '/media/cd/line.thmi', isDirty: true });
    });
  });
});

describe('loadProject', () => {
  function shellAnswering(text: string) {
    return installFakeShell({ 'plugin:dialog|open': () => '/projects/plant.thmi', load_project_data: () => text });
  }

  // A store with a change to undo and variables known from a PLC bridge.
  function editedStore() {
    const store = makeTestStore();
    store.getState().addScreen();
    store.setState({ plcVariables: [{ name: 'Level', type: 'DINT', value: 3 }], zoom: 2, theme: 'light' });
    store.getState().copyWidget('none');
    return store;
  }

  it('fills the store from the file, disconnects, clears the history and saves back to the opened file', async () => {
    const shell = shellAnswering(PROJECT_TEXT);
    const store = editedStore();
    store.setState({ activeScreenIndex: 1, selectedWidgetId: 'w1' });
    await expect(store.getState().loadProject()).resolves.toBe(true);
    expect(shell.argsOf('plugin:dialog|open')).toEqual(OPEN_DIALOG);
    expect(shell.argsOf('load_project_data')).toEqual({ path: '/projects/plant.thmi' });
    const state = store.getState();
    expect(state).toMatchObject({
      screens: SCREENS,
      plcIp: '127.0.0.1:8765',
      defaultLanguage: 'de',
      rpi5Port: 8081,
      projectPath: '/projects/plant.thmi',
      activeScreenIndex: 0,
      selectedWidgetId: null,
      isDirty: false,
      canUndo: false,
      canRedo: false,
      plcVariables: [],
      zoom: 2,
      theme: 'light',
      toast: { kind: 'success', message: 'Opened /projects/plant.thmi' },
    });
    store.getState().undo();
    expect(store.getState().screens).toEqual(SCREENS);

    const saves: Record<string, unknown>[] = [];
    installFakeShell({ save_project_data: (args) => void saves.push(args) });
    await store.getState().saveProject();
    expect(saves).toEqual([{ path: '/projects/plant.thmi', data: PROJECT_TEXT }]);
  });

  it.each([
    { name: 'an empty object', text: '{}' },
    {
      name: 'falsy values',
      text: '{"screens":null,"plcIp":"","version":7,"scadaUrl":null,"alarms":false,"accessConfig":0,"translations":null,"defaultLanguage":"","kioskMode":false,"tags":0,"rpi5Ip":null,"rpi5Port":0}',
    },
  ])('opens $name as a project with every key at its default', async ({ text }) => {
    shellAnswering(text);
    const store = editedStore();
    await expect(store.getState().loadProject()).resolves.toBe(true);
    const state = store.getState();
    expect(state.screens).toBe(DEFAULT_SCREENS);
    expect(state).toMatchObject({
      plcIp: '192.168.1.100',
      scadaUrl: '',
      alarms: [],
      accessConfig: null,
      translations: {},
      defaultLanguage: 'en',
      kioskMode: false,
      tags: [],
      rpi5Ip: '',
      rpi5Port: 8080,
    });
  });

  it('opens a file that begins with a byte-order mark as the same project', async () => {
    shellAnswering(`\uFEFF${PROJECT_TEXT}`);
    const store = editedStore();
    await expect(store.getState().loadProject()).resolves.toBe(true);
    expect(store.getState().screens).toEqual(SCREENS);
  });

  it('fills in the keys a record left out with the defaults the runtime page uses, keeping the order of the keys it has', async () => {
    const widget = { id: 'w', type: 'slider', label: 'S', x: 1, y: 2, width: 3, height: 4 };
    shellAnswering(
      JSON.stringify({
        screens: [{ id: 's', name: 'S', widgets: [widget, { ...widget, id: 'v', max: 10, color: '#123456' }] }],
        alarms: [{ id: 'a', source: 'plc', severity: 'warning', message: 'M' }],
        accessConfig: { operatorPinHash: 'h', supervisorPinHash: '', salt: 'x' },
      }),
    );
    const store = editedStore();
    await expect(store.getState().loadProject()).resolves.toBe(true);
    const { screens, alarms, accessConfig } = store.getState();
    const defaults = { variableName: '', min: 0, max: 100, color: '#22c55e', fontSize: 14 };
    expect(screens).toEqual([
      {
        id: 's',
        name: 'S',
        backgroundColor: '#1e1e2e',
        widgets: [
          { ...widget, ...defaults },
          { ...widget, ...defaults, id: 'v', max: 10, color: '#123456' },
        ],
      },
    ]);
    expect(Object.keys(screens[0].widgets[1])).toEqual([
      ...Object.keys(widget),
      'max',
      'color',
      'variableName',
      'min',
      'fontSize',
    ]);
    expect(alarms).toEqual([{ id: 'a', source: 'plc', severity: 'warning', message: 'M', variableName: '' }]);
    expect(accessConfig).toEqual({ operatorPinHash: 'h', supervisorPinHash: '', salt: 'x', autoLogoutMinutes: 5 });
  });

  it('takes an empty list or object as a value', async () => {
    shellAnswering('{"screens":[],"translations":{},"alarms":[]}');
    const store = editedStore();
    await store.getState().loadProject();
    expect(store.getState()).toMatchObject({ screens: [], translations: {}, alarms: [] });
    store.getState().addScreen();
    expect(store.getState().screens.map((screen) => screen.name)).toEqual(['Screen 1']);
  });

  it('a text that is not JSON fails naming where, and changes nothing', async () => {
    shellAnswering('{"screens": [');
    const store = editedStore();
    const before = store.getState();
    await expect(store.getState().loadProject()).resolves.toBe(false);
    const { toast } = store.getState();
    expect(toast?.kind).toBe('error');
    expect(toast?.message).toBe('Load failed: JSON syntax error at line 1, column 14: unexpected end of the file');
    expect(store.getState()).toEqual({ ...before, toast });
    store.getState().undo();
    expect(store.getState().screens).toHaveLength(1);
  });

  it('a file of other shapes fails naming the first misfit, before anything changes', async () => {
    shellAnswering('{"plcIp":"10.0.0.1","screens":[{"id":"s","name":"S"}]}');
    const store = editedStore();
    const before = store.getState();
    await expect(store.getState().loadProject()).resolves.toBe(false);
    const { toast } = store.getState();
    expect(toast).toMatchObject({ kind: 'error', message: 'Load failed: screens[0].widgets is missing' });
    expect(store.getState()).toEqual({ ...before, toast });
    store.getState().undo();
    expect(store.getState().screens).toHaveLength(1);
  });

  it.each([
    { text: 'null', reason: 'the file holds null, not a project' },
    { text: '[1,2,3]', reason: 'the file holds a list, not a project' },
    { text: '5', reason: 'the file holds a number, not a project' },
    { text: '"project"', reason: 'the file holds a text, not a project' },
    { text: 'false', reason: 'the file holds false, not a project' },
  ])(
    'a file holding $text is refused before anything changes, and the next save does not go into it',
    async ({ text, reason }) => {
      const shell = shellAnswering(text);
      const store = editedStore();
      store.setState({ projectPath: '/projects/mine.thmi' });
      const before = store.getState();
      await expect(store.getState().loadProject()).resolves.toBe(false);
      const { toast } = store.getState();
      expect(toast).toMatchObject({ kind: 'error', message: `Load failed: ${reason}` });
      expect(store.getState()).toEqual({ ...before, toast });

      installFakeShell({ save_project_data: () => undefined });
      await store.getState().saveProject();
      expect(shell.calls.at(-1)).toEqual({ cmd: 'load_project_data', args: { path: '/projects/plant.thmi' } });
      expect(store.getState().projectPath).toBe('/projects/mine.thmi');
    },
  );

  describe('with unsaved changes', () => {
    function askedStore(answer: boolean) {
      const questions: string[] = [];
      const store = makeTestStore({
        confirm: (question) => {
          questions.push(question);
          return Promise.resolve(answer);
        },
      });
      store.getState().addScreen();
      return { store, questions };
    }
    const QUESTION =
      'This project has unsaved changes.\n\nIf you open another project now, every change since the project was last saved is lost. Open another project anyway?';

    it('asks first, and an answer of no ends the open before its dialog', async () => {
      const shell = shellAnswering(PROJECT_TEXT);
      const { store, questions } = askedStore(false);
      await expect(store.getState().loadProject()).resolves.toBe(false);
      expect(questions).toEqual([QUESTION]);
      expect(shell.commandNames()).toEqual([]);
      expect(store.getState()).toMatchObject({ isDirty: true, toast: null });
      expect(store.getState().screens).toHaveLength(2);
    });

    it('opens the file after an answer of yes', async () => {
      shellAnswering(PROJECT_TEXT);
      const { store, questions } = askedStore(true);
      await expect(store.getState().loadProject()).resolves.toBe(true);
      expect(questions).toEqual([QUESTION]);
      expect(store.getState()).toMatchObject({ screens: SCREENS, isDirty: false });
    });

    it('asks nothing when the project is saved', async () => {
      shellAnswering(PROJECT_TEXT);
      const { store, questions } = askedStore(false);
      store.setState({ isDirty: false });
      await expect(store.getState().loadProject()).resolves.toBe(true);
      expect(questions).toEqual([]);
    });
  });

  it.each([
    {
      name: 'the dialog',
      commands: { 'plugin:dialog|open': rejectWith('dialog broke') },
      message: 'Load failed: dialog broke',
    },
    {
      name: 'the read',
      commands: {
        'plugin:dialog|open': () => '/gone.thmi',
        load_project_data: rejectWith('No such file or directory (os error 2)'),
      },
      message: 'Load failed: No such file or directory (os error 2)',
    },
  ])('a failure of $name is reported', async ({ commands, message }) => {
    installFakeShell(commands);
    const store = editedStore();
    await expect(store.getState().loadProject()).resolves.toBe(false);
    expect(store.getState().toast).toMatchObject({ kind: 'error', message });
    expect(store.getState().screens).toHaveLength(2);
  });

  it('a cancelled open dialog gives false and shows nothing', async () => {
    const shell = installFakeShell({ 'plugin:dialog|open': () => null });
    const store = editedStore();
    await expect(store.getState().loadProject()).resolves.toBe(false);
    expect(store.getState().toast).toBeNull();
    expect(shell.commandNames()).toEqual(['plugin:dialog|open']);
  });
});

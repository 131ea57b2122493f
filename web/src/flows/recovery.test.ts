import { describe, expect, it } from 'vitest';
import type { HmiScreen } from '../model/types';
import { createManualTimers } from '../testing/manualTimers';
import { installFakeShell } from '../testing/fakeShell';
import { makeTestStore } from '../testing/testStore';
import { serializeProjectFile } from './projectFile';
import {
  LEAVE_WINDOW_MS,
  RECOVERY_DELAY_MS,
  type RecoveryStorage,
  discardWhenLeft,
  keepRecoveryCopy,
  offerRecoveryCopy,
  startRecovery,
} from './recovery';
import { RECOVERY_KEY, makeRecoveryCopy, readRecoveryCopy, recoveredState, restoreQuestion } from './recoveryCopy';

const SCREENS: HmiScreen[] = [
  {
    id: 's1',
    name: 'Überblick',
    backgroundColor: '#101010',
    widgets: [
      {
        id: 'w1',
        type: 'gauge',
        x: 10,
        y: 20,
        width: 120,
        height: 120,
        label: 'Level',
        variableName: 'Tank_Level',
        min: 0,
        max: 100,
        color: '#22c55e',
        fontSize: 14,
      },
    ],
  },
];
const NINE_FIVE = new Date(2026, 11, 17, 9, 5, 59).getTime();

function memoryStorage(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  const storage: RecoveryStorage = {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
    removeItem: (key) => void items.delete(key),
  };
  return { storage, items };
}

function host(options: { copy?: string; answer?: boolean; search?: string } = {}) {
  const { storage, items } = memoryStorage(options.copy === undefined ? {} : { [RECOVERY_KEY]: options.copy });
  const { timers, pendingDelays, fire } = createManualTimers();
  const questions: string[] = [];
  const store = makeTestStore();
  const recoveryHost = {
    store,
    storage,
    timers,
    now: () => NINE_FIVE,
    confirm: (question: string) => {
      questions.push(question);
      return options.answer ?? true;
    },
  };
  return { recoveryHost, store, items, questions, pendingDelays, fire };
}

function copyOf(path: string | null) {
  return makeRecoveryCopy(
    { ...makeTestStore().getState(), screens: SCREENS, plcIp: '127.0.0.1:8765', rpi5Port: 8081, projectPath: path },
    NINE_FIVE,
  );
}

describe('the recovery copy', () => {
  it('reads back the project and path it was made from', () => {
    const state = {
      ...makeTestStore().getState(),
      screens: SCREENS,
      tags: [],
      kioskMode: true,
      projectPath: '/plant/line.thmi',
    };
    const copy = readRecoveryCopy(makeRecoveryCopy(state, NINE_FIVE))!;
    expect(copy).toEqual({ savedAt: NINE_FIVE, projectPath: '/plant/line.thmi', project: serializeProjectFile(state) });
    expect(recoveredState(copy)).toMatchObject({ screens: SCREENS, kioskMode: true, projectPath: '/plant/line.thmi' });
  });

  it.each([
    ['nothing stored', null],
    ['text cut short', '{"savedAt":1,"projectPath":null,"proj'],
    ['not an object', '[1,2]'],
    ['JSON null', 'null'],
    ['a time that is text', '{"savedAt":"09:05","projectPath":null,"project":"{}"}'],
    ['a path that is a number', '{"savedAt":1,"projectPath":7,"project":"{}"}'],
    ['no project', '{"savedAt":1,"projectPath":null}'],
  ])('is no copy when the stored text is %s', (_, text) => {
    expect(readRecoveryCopy(text)).toBeNull();
  });

  it.each([
    ['a project that is not JSON', '{"screens":['],
    ['screens that are not a list', '{"screens":"Main"}'],
  ])('gives no project for %s', (_, project) => {
    expect(recoveredState({ savedAt: NINE_FIVE, projectPath: null, project })).toBeNull();
  });

  it.each([
    ['/home/anna/Line 3.thmi', 'Restore unsaved changes to Line 3.thmi from 09:05?'],
    ['C:\\Projects\\press.thmi', 'Restore unsaved changes to press.thmi from 09:05?'],
    [null, 'Restore unsaved changes to the untitled project from 09:05?'],
  ])('asks about %s by its file name and the time of the copy', (projectPath, question) => {
    expect(restoreQuestion({ savedAt: NINE_FIVE, projectPath, project: '{}' })).toBe(question);
  });
});

describe('offering the copy back', () => {
  it('restores the project as unsaved work with its path when the user says yes', async () => {
    const { recoveryHost, store, items, questions } = host({ copy: copyOf('/plant/line.thmi') });
    await offerRecoveryCopy(recoveryHost);
    expect(questions).toEqual(['Restore unsaved changes to line.thmi from 09:05?']);
    expect(store.getState()).toMatchObject({
      screens: SCREENS,
      plcIp: '127.0.0.1:8765',
      rpi5Port: 8081,
      projectPath: '/plant/line.thmi',
      isDirty: true,
    });
    expect(items.has(RECOVERY_KEY)).toBe(true);
  });

  it('throws the copy away when the user says no, and leaves the designer as it started', async () => {
    const { recoveryHost, store, items } = host({ copy: copyOf(null), answer: false });
    const before = store.getState();
    await offerRecoveryCopy(recoveryHost);
    expect(items.has(RECOVERY_KEY)).toBe(false);
    expect(store.getState()).toMatchObject({ screens: before.screens, projectPath: null, isDirty: false });
  });

  it('throws away a copy that does not read, without a question', async () => {
    const { recoveryHost, items, questions } = host({
      copy: JSON.stringify({ savedAt: 1, projectPath: null, project: '{"screens":7}' }),
    });
    await offerRecoveryCopy(recoveryHost);
    expect(questions).toEqual([]);
    expect(items.has(RECOVERY_KEY)).toBe(false);
  });

  it.each([
    ['?restarted', ['The designer was restarted after its page process ended.']],
    ['', []],
  ])('tells the user when the shell restarted the page (address %j)', async (search, notices) => {
    installFakeShell({});
    const { recoveryHost, store } = host();
    const seen: string[] = [];
    store.subscribe((state) => state.toast && seen.push(state.toast.message));
    await startRecovery(recoveryHost, search);
    expect(seen).toEqual(notices);
  });
});

describe('keeping the copy', () => {
  it('writes it a moment after a burst of edits, with the path, and removes it once the project is saved', () => {
    const { recoveryHost, store, items, pendingDelays, fire } = host();
    keepRecoveryCopy(recoveryHost);
    store.setState({ projectPath: '/plant/line.thmi' });
    store.getState().addScreen();
    store.getState().addWidget('gauge', 10, 20);
    store.getState().setKioskMode(true);
    expect(pendingDelays()).toEqual([RECOVERY_DELAY_MS]);
    expect(items.has(RECOVERY_KEY)).toBe(false);
    fire(RECOVERY_DELAY_MS);
    const copy = readRecoveryCopy(items.get(RECOVERY_KEY) ?? null)!;
    expect(copy).toEqual({
      savedAt: NINE_FIVE,
      projectPath: '/plant/line.thmi',
      project: serializeProjectFile(store.getState()),
    });

    store.getState().setRpi5Ip('127.0.0.2');
    store.setState({ isDirty: false });
    expect(items.has(RECOVERY_KEY)).toBe(false);
    expect(pendingDelays()).toEqual([]);
  });

  it('takes no new copy for what is not in the project', () => {
    const { recoveryHost, store, pendingDelays, fire } = host();
    keepRecoveryCopy(recoveryHost);
    store.getState().addScreen();
    fire(RECOVERY_DELAY_MS);
    store.getState().setZoom(2);
    store.getState().setTheme('light');
    store.getState().selectWidget(null);
    expect(pendingDelays()).toEqual([]);
  });

  it('throws the copy away when the user leaves the page and its changes', () => {
    const { recoveryHost, store, items, pendingDelays, fire } = host();
    const discard = keepRecoveryCopy(recoveryHost);
    store.getState().addScreen();
    fire(RECOVERY_DELAY_MS);
    store.getState().addScreen();
    discard();
    expect(items.has(RECOVERY_KEY)).toBe(false);
    expect(pendingDelays()).toEqual([]);
  });
});

describe('leaving the page', () => {
  // Times in ms of the events a page sees as it goes; null stands for no
  // before-unload event at all, as when its program is killed.
  it.each([
    { beforeUnloadAt: 0, hiddenAt: 40, discarded: true },
    { beforeUnloadAt: 0, hiddenAt: LEAVE_WINDOW_MS, discarded: true },
    { beforeUnloadAt: null, hiddenAt: 40, discarded: false },
    { beforeUnloadAt: 0, hiddenAt: LEAVE_WINDOW_MS + 1, discarded: false },
  ])(
    'before-unload at $beforeUnloadAt, hidden at $hiddenAt: copy thrown away $discarded',
    ({ beforeUnloadAt, hiddenAt, discarded }) => {
      const page = new EventTarget();
      let clock = 0;
      let discards = 0;
      discardWhenLeft(
        page,
        () => clock,
        () => (discards += 1),
      );
      if (beforeUnloadAt !== null) {
        clock = beforeUnloadAt;
        page.dispatchEvent(new Event('beforeunload'));
      }
      clock = hiddenAt;
      page.dispatchEvent(new Event('pagehide'));
      expect(discards).toBe(discarded ? 1 : 0);
    },
  );
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { type FakeCommand, installFakeShell, rejectWith } from '../testing/fakeShell';
import { makeTestStore } from '../testing/testStore';
import { buildExportRequest } from './exportRequest';
import { openPreview } from './previewFlow';
import { exportTranslations, importTranslations } from './translationFlows';

const PAGE = '<!DOCTYPE html><html></html>';
const FILTERS = [{ name: 'JSON', extensions: ['json'] }];

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('openPreview', () => {
  it('shows the page the export command builds from the project as it stands', async () => {
    const shell = installFakeShell({ export_hmi: () => PAGE });
    const store = makeTestStore();
    const show = vi.fn();
    await openPreview(store.getState, show);
    expect(shell.calls).toEqual([{ cmd: 'export_hmi', args: { request: buildExportRequest(store.getState()) } }]);
    expect(show).toHaveBeenCalledExactlyOnceWith(PAGE);
    expect(store.getState().toast).toBeNull();
  });

  it('shows nothing when the export fails, and says why', async () => {
    installFakeShell({ export_hmi: rejectWith('boom') });
    const store = makeTestStore();
    const show = vi.fn();
    await openPreview(store.getState, show);
    expect(show).not.toHaveBeenCalled();
    expect(store.getState().toast).toMatchObject({ kind: 'error', message: 'Preview failed: boom' });
  });
});

describe('translation files', () => {
  it('exports the whole set, indented, to the path the user picks', async () => {
    const shell = installFakeShell({ 'plugin:dialog|save': () => '/out/t.json', save_project_data: () => null });
    const store = makeTestStore();
    store.getState().setTranslation('Start', 'de', 'Starten');
    await exportTranslations(store.getState);
    expect(shell.calls).toEqual([
      {
        cmd: 'plugin:dialog|save',
        args: { options: { title: 'Export Translations', filters: FILTERS, defaultPath: 'translations.json' } },
      },
      { cmd: 'save_project_data', args: { path: '/out/t.json', data: '{\n  "de": {\n    "Start": "Starten"\n  }\n}' } },
    ]);
  });

  it.each<{
    name: string;
    flow: typeof exportTranslations;
    commands: Record<string, FakeCommand>;
    toast: object | null;
  }>([
    {
      name: 'a cancelled dialog writes nothing',
      flow: exportTranslations,
      commands: { 'plugin:dialog|save': () => null },
      toast: null,
    },
    {
      name: 'a failed write is said',
      flow: exportTranslations,
      commands: {
        'plugin:dialog|save': () => '/ro/t.json',
        save_project_data: rejectWith('Read-only file system (os error 30)'),
      },
      toast: { kind: 'error', message: 'Export translations failed: Read-only file system (os error 30)' },
    },
    {
      name: 'a cancelled open reads nothing',
      flow: importTranslations,
      commands: { 'plugin:dialog|open': () => null },
      toast: null,
    },
    {
      name: 'a file that is no JSON is said',
      flow: importTranslations,
      commands: { 'plugin:dialog|open': () => '/in/t.json', load_project_data: () => '{' },
      toast: { kind: 'error', message: expect.stringMatching(/^Import translations failed: SyntaxError: /) },
    },
  ])('$name', async ({ flow, commands, toast }) => {
    installFakeShell(commands);
    const store = makeTestStore();
    await flow(store.getState);
    expect(store.getState().toast).toEqual(toast === null ? null : expect.objectContaining(toast));
  });

  it('imports from the file the user picks; what was merged before a failure stays', async () => {
    const shell = installFakeShell({
      'plugin:dialog|open': () => '/in/t.json',
      load_project_data: () => '{"de":{"Start":"Starten"},"fr":null}',
    });
    const store = makeTestStore();
    await importTranslations(store.getState);
    expect(shell.argsOf('plugin:dialog|open')).toEqual({
      options: { title: 'Import Translations', filters: FILTERS, multiple: false },
    });
    expect(shell.argsOf('load_project_data')).toEqual({ path: '/in/t.json' });
    expect(store.getState()).toMatchObject({ translations: { de: { Start: 'Starten' }, fr: {} }, isDirty: true });
    expect(store.getState().toast).toMatchObject({
      kind: 'error',
      message: expect.stringMatching(/^Import translations failed: TypeError: /),
    });
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { type FakeCommand, installFakeShell, rejectWith } from '../testing/fakeShell';
import { makeTestStore } from '../testing/testStore';
import { buildExportRequest } from './exportRequest';

const PAGE = '<!DOCTYPE html><html></html>';
const EXPORT_DIALOG = {
  options: {
    title: 'Export HMI',
    filters: [{ name: 'HTML', extensions: ['html'] }],
    defaultPath: 'hmi-dashboard.html',
  },
};

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('buildExportRequest', () => {
  it('leaves out SCADA, access and languages while the project has none', () => {
    const state = makeTestStore().getState();
    expect(JSON.stringify(buildExportRequest({ ...state, plcIp: '' }))).toBe(
      `{"screens":${JSON.stringify(state.screens)},"plcIp":"","alarms":[],"defaultLanguage":"en","kioskMode":false}`,
    );
  });

  it('writes every part in its fixed order once set, and never the tags or deploy settings', () => {
    const store = makeTestStore();
    store.getState().addLanguage('de');
    store.getState().setScadaUrl('http://127.0.0.1:9000');
    store.getState().setAccessConfig({ operatorPinHash: 'a', supervisorPinHash: '', salt: 's', autoLogoutMinutes: 5 });
    store.getState().setKioskMode(true);
    store.getState().setDefaultLanguage('');
    store.getState().setRpi5Ip('127.0.0.1');
    expect(Object.keys(buildExportRequest(store.getState()))).toEqual([
      'screens',
      'plcIp',
      'scadaUrl',
      'alarms',
      'accessConfig',
      'translations',
      'kioskMode',
    ]);
  });
});

describe('exportHtml', () => {
  it('exports, asks where to write the page and writes it', async () => {
    const shell = installFakeShell({
      export_hmi: () => PAGE,
      'plugin:dialog|save': () => '/out/hmi.html',
      save_project_data: () => null,
    });
    const store = makeTestStore();
    store.setState({ isDirty: true });
    await store.getState().exportHtml();
    expect(shell.calls).toEqual([
      { cmd: 'export_hmi', args: { request: buildExportRequest(store.getState()) } },
      { cmd: 'plugin:dialog|save', args: EXPORT_DIALOG },
      { cmd: 'save_project_data', args: { path: '/out/hmi.html', data: PAGE } },
    ]);
    expect(store.getState()).toMatchObject({
      toast: { kind: 'success', message: 'Exported to /out/hmi.html' },
      projectPath: null,
      isDirty: true,
    });
  });

  it.each<{ name: string; commands: Record<string, FakeCommand>; toast: object | null; calls: string[] }>([
    {
      name: 'the export command fails',
      commands: { export_hmi: rejectWith('invalid args `request` for command `export_hmi`: missing field `screens`') },
      toast: {
        kind: 'error',
        message: 'Export failed: invalid args `request` for command `export_hmi`: missing field `screens`',
      },
      calls: ['export_hmi'],
    },
    {
      name: 'the dialog is cancelled',
      commands: { export_hmi: () => PAGE, 'plugin:dialog|save': () => null },
      toast: null,
      calls: ['export_hmi', 'plugin:dialog|save'],
    },
    {
      name: 'the write fails',
      commands: {
        export_hmi: () => PAGE,
        'plugin:dialog|save': () => '/ro/x.html',
        save_project_data: rejectWith('Read-only file system (os error 30)'),
      },
      toast: { kind: 'error', message: 'Export failed: Read-only file system (os error 30)' },
      calls: ['export_hmi', 'plugin:dialog|save', 'save_project_data'],
    },
  ])('when $name', async ({ commands, toast, calls }) => {
    const shell = installFakeShell(commands);
    const store = makeTestStore();
    await store.getState().exportHtml();
    expect(store.getState().toast).toEqual(toast === null ? null : expect.objectContaining(toast));
    expect(shell.commandNames()).toEqual(calls);
  });
});

describe('deploys', () => {
  function deployStore() {
    const store = makeTestStore();
    store.setState({ rpi5Ip: '127.0.0.1', rpi5Port: 18080 });
    return store;
  }

  it('uploads to the Raspberry Pi 5 at its address and port and reports without the back end text', async () => {
    const shell = installFakeShell({ export_hmi: () => PAGE, deploy_to_rpi5: () => 'Deployed to RPi5 successfully' });
    const store = deployStore();
    await store.getState().deployToRpi5();
    expect(shell.argsOf('deploy_to_rpi5')).toEqual({ ip: '127.0.0.1', port: 18080, html: PAGE });
    expect(store.getState().toast).toMatchObject({ kind: 'success', message: 'Deployed to RPi5 at 127.0.0.1:18080' });
  });

  it.each([70000, 0, 80.9, -1])(
    'refuses a stored port %s in its own words before any command is sent',
    async (port) => {
      const shell = installFakeShell({ export_hmi: () => PAGE, deploy_to_rpi5: () => 'Deployed to RPi5 successfully' });
      const store = deployStore();
      store.setState({ rpi5Port: port });
      await expect(store.getState().deployToRpi5()).rejects.toBe(`port ${port} is not a whole number from 1 to 65535`);
      expect(store.getState().toast).toMatchObject({
        kind: 'error',
        message: `RPi5 deploy failed: port ${port} is not a whole number from 1 to 65535`,
      });
      expect(shell.commandNames()).toEqual([]);
    },
  );

  it('uploads to an ESP32 at the address given', async () => {
    const shell = installFakeShell({ export_hmi: () => PAGE, deploy_to_esp32: () => 'Deployed successfully' });
    const store = deployStore();
    await store.getState().deployToEsp32('127.0.0.1:18081');
    expect(shell.argsOf('deploy_to_esp32')).toEqual({ ip: '127.0.0.1:18081', html: PAGE });
    expect(store.getState().toast).toMatchObject({ kind: 'success', message: 'Deployed to ESP32 at 127.0.0.1:18081' });
  });

  type Deploy = (store: ReturnType<typeof deployStore>) => Promise<void>;
  it.each<{ name: string; deploy: Deploy; commands: Record<string, FakeCommand>; error: string; message: string }>([
    {
      name: 'an upload answered with an error status doubles the prefix',
      deploy: (store) => store.getState().deployToRpi5(),
      commands: { export_hmi: () => PAGE, deploy_to_rpi5: rejectWith('Deploy failed: HTTP 500 Internal Server Error') },
      error: 'Deploy failed: HTTP 500 Internal Server Error',
      message: 'RPi5 deploy failed: Deploy failed: HTTP 500 Internal Server Error',
    },
    {
      name: 'an export failure carries the deploy prefix',
      deploy: (store) => store.getState().deployToEsp32('127.0.0.1'),
      commands: { export_hmi: rejectWith('missing field `screens`') },
      error: 'missing field `screens`',
      message: 'ESP32 deploy failed: missing field `screens`',
    },
  ])('$name, and the action fails with the error', async ({ deploy, commands, error, message }) => {
    installFakeShell(commands);
    const store = deployStore();
    await expect(deploy(store)).rejects.toBe(error);
    expect(store.getState().toast).toMatchObject({ kind: 'error', message });
  });
});

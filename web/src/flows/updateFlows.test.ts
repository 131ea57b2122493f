import { describe, expect, it, vi } from 'vitest';
import { type FakeCommand, installFakeShell, rejectWith } from '../testing/fakeShell';
import { checkForUpdate, checkForUpdateAtStart, runCheckForUpdates } from './updateFlows';

const UPDATE = {
  rid: 3,
  currentVersion: '1.0.1',
  version: '1.1.0',
  date: '2026-12-01',
  body: 'Faster export',
  rawJson: {},
};

function updateShell(checks: unknown[], extra: Record<string, FakeCommand | undefined> = {}) {
  const answers = [...checks];
  return installFakeShell({
    'plugin:updater|check': () => answers.shift() ?? null,
    'plugin:updater|download_and_install': () => null,
    'plugin:process|restart': () => null,
    ...extra,
  });
}

function handlerHost(answer: boolean) {
  return { showToast: vi.fn(), setBusy: vi.fn(), confirm: vi.fn(async () => answer), setCancel: vi.fn() };
}

describe('checkForUpdate', () => {
  it.each([
    { answer: null, expected: { available: false } },
    { answer: UPDATE, expected: { available: true, version: '1.1.0', notes: 'Faster export' } },
  ])('reads $answer', async ({ answer, expected }) => {
    const shell = updateShell([answer]);
    await expect(checkForUpdate()).resolves.toEqual(expected);
    expect(shell.calls).toEqual([{ cmd: 'plugin:updater|check', args: {} }]);
  });
});

describe('the check at start', () => {
  it.each([
    {
      name: 'an update',
      commands: () => updateShell([UPDATE]),
      shown: true,
      toasts: [['info', 'Update 1.1.0 available — use Check for Updates to install']],
    },
    { name: 'an update after the layout went', commands: () => updateShell([UPDATE]), shown: false, toasts: [] },
    { name: 'no update', commands: () => updateShell([null]), shown: true, toasts: [] },
    {
      name: 'a failed check',
      commands: () => installFakeShell({ 'plugin:updater|check': rejectWith('network unreachable') }),
      shown: true,
      toasts: [],
    },
  ])('shows only $name', async ({ commands, shown, toasts }) => {
    commands();
    const showToast = vi.fn();
    await checkForUpdateAtStart(showToast, () => shown);
    expect(showToast.mock.calls).toEqual(toasts);
  });
});

describe('"Check for Updates"', () => {
  it('asks, downloads and installs, then restarts', async () => {
    const shell = updateShell([UPDATE, UPDATE]);
    const host = handlerHost(true);
    await runCheckForUpdates(host);
    expect(host.confirm).toHaveBeenCalledWith(
      'Update 1.1.0 available.\n\nFaster export\n\nDownload and install now? The app will restart.',
    );
    expect(host.showToast.mock.calls).toEqual([['info', 'Downloading update…']]);
    expect(shell.commandNames()).toEqual([
      'plugin:updater|check',
      'plugin:updater|check',
      'plugin:updater|download_and_install',
      'plugin:process|restart',
    ]);
    expect(shell.argsOf('plugin:updater|download_and_install')).toEqual({ rid: 3, onEvent: expect.any(Number) });
    expect(shell.argsOf('plugin:process|restart')).toEqual({});
    expect(host.setBusy.mock.calls).toEqual([[true], [false]]);
    expect(host.setCancel.mock.calls).toEqual([[expect.any(Function)], [null]]);
  });

  it('asks with three empty lines where there are no release notes', async () => {
    updateShell([{ ...UPDATE, body: undefined }]);
    const host = handlerHost(false);
    await runCheckForUpdates(host);
    expect(host.confirm).toHaveBeenCalledWith(
      'Update 1.1.0 available.\n\n\n\nDownload and install now? The app will restart.',
    );
  });

  it.each([
    { name: 'no update', checks: [null], answer: true, extra: {}, toasts: [['info', 'You are up to date']] },
    { name: 'the answer no', checks: [UPDATE], answer: false, extra: {}, toasts: [] },
    {
      name: 'an update gone by the install',
      checks: [UPDATE, null],
      answer: true,
      extra: {},
      toasts: [
        ['info', 'Downloading update…'],
        ['error', 'Update installation failed'],
      ],
    },
    {
      name: 'a failed check',
      checks: [],
      answer: true,
      extra: { 'plugin:updater|check': rejectWith('Could not fetch a valid release JSON from the remote') },
      toasts: [['error', 'Update check failed: Could not fetch a valid release JSON from the remote']],
    },
    {
      name: 'a signature that does not verify',
      checks: [UPDATE, UPDATE],
      answer: true,
      extra: { 'plugin:updater|download_and_install': rejectWith('the signature of the update does not verify') },
      toasts: [
        ['info', 'Downloading update…'],
        ['error', 'Update check failed: the signature of the update does not verify'],
      ],
    },
  ])('ends after $name with its notices and the busy flag cleared', async ({ checks, answer, extra, toasts }) => {
    const shell = updateShell(checks, extra);
    const host = handlerHost(answer);
    await runCheckForUpdates(host);
    expect(host.showToast.mock.calls).toEqual(toasts);
    expect(host.setBusy.mock.calls).toEqual([[true], [false]]);
    expect(shell.commandNames()).not.toContain('plugin:process|restart');
  });
});

describe('cancelling the update download', () => {
  // The shell ends a running download when the page closes the update's
  // handle, and the download's call then fails.
  function cancellableShell(checks: unknown[]) {
    let endDownload: (failure: Error) => void = () => {};
    let released: () => void = () => {};
    const checked = new Promise<void>((resolve) => (released = resolve));
    const answers = [...checks];
    const shell = installFakeShell({
      'plugin:updater|check': async () => {
        const answer = answers.shift() ?? null;
        if (answers.length === 0) await checked;
        return answer;
      },
      'plugin:updater|download_and_install': () => new Promise((_, reject) => (endDownload = reject)),
      'plugin:resources|close': () => {
        endDownload(new Error('the update download was cancelled'));
        return null;
      },
      'plugin:process|restart': () => null,
    });
    return { shell, releaseSecondCheck: () => released() };
  }

  it.each([
    {
      name: 'while it downloads',
      cancelDuringCheck: false,
      commands: ['plugin:updater|download_and_install', 'plugin:resources|close'],
    },
    { name: 'before it starts', cancelDuringCheck: true, commands: [] },
  ])('$name ends with a plain notice and the button back', async ({ cancelDuringCheck, commands }) => {
    const { shell, releaseSecondCheck } = cancellableShell([UPDATE, UPDATE]);
    const host = handlerHost(true);
    const running = runCheckForUpdates(host);
    await vi.waitFor(() => expect(host.setCancel).toHaveBeenCalledWith(expect.any(Function)));
    const cancel = host.setCancel.mock.calls[0][0] as () => void;
    if (cancelDuringCheck) {
      cancel();
      releaseSecondCheck();
    } else {
      releaseSecondCheck();
      await vi.waitFor(() => expect(shell.commandNames()).toContain('plugin:updater|download_and_install'));
      cancel();
    }
    await running;

    expect(host.showToast.mock.calls).toEqual([
      ['info', 'Downloading update…'],
      ['info', 'Update download cancelled'],
    ]);
    expect(shell.commandNames().slice(2)).toEqual(commands);
    if (commands.length) expect(shell.argsOf('plugin:resources|close')).toEqual({ rid: 3 });
    expect(host.setCancel.mock.calls.at(-1)).toEqual([null]);
    expect(host.setBusy.mock.calls).toEqual([[true], [false]]);
  });
});

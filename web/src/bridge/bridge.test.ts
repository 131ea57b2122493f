import { describe, expect, it, vi } from 'vitest';
import { installFakeShell, rejectWith } from '../testing/fakeShell';
import { downloadAndInstall, invoke, listen, loadDialogs } from './index';

describe('page bridge', () => {
  it('answers with the JSON value, and a rejection as the plain error text', async () => {
    installFakeShell({ load_project_data: () => '{"a":1}', export_hmi: rejectWith('missing key screens') });
    await expect(invoke('load_project_data', { path: '/p' })).resolves.toBe('{"a":1}');
    await expect(invoke('export_hmi', { request: {} })).rejects.toBe('missing key screens');
    await expect(invoke('nope')).rejects.toBe('Command nope not found');
  });

  it('delivers events to the listener until it is released', async () => {
    const shell = installFakeShell({ 'plugin:event|listen': () => 42, 'plugin:event|unlisten': () => null });
    const handler = vi.fn();
    const unlisten = await listen<string>('deep-link', handler);
    const { handler: callbackId } = shell.argsOf('plugin:event|listen') as { handler: number };
    expect(shell.argsOf('plugin:event|listen')).toEqual({
      event: 'deep-link',
      target: { kind: 'Any' },
      handler: callbackId,
    });

    const event = { event: 'deep-link', id: 42, payload: 'tesarin-hmi://open?scada=http://127.0.0.1:9000' };
    shell.deliver(callbackId, event);
    expect(handler).toHaveBeenCalledWith(event);

    await unlisten();
    expect(shell.argsOf('plugin:event|unlisten')).toEqual({ event: 'deep-link', eventId: 42 });
    shell.deliver(callbackId, event);
    expect(handler).toHaveBeenCalledTimes(1);
  });

  it('passes the dialog options under `options`', async () => {
    const shell = installFakeShell({ 'plugin:dialog|open': () => '/home/p.thmi', 'plugin:dialog|save': () => null });
    const { open, save } = await loadDialogs();
    const filters = [{ name: 'HTML', extensions: ['html'] }];
    await expect(open({ title: 'Open', filters, multiple: false })).resolves.toBe('/home/p.thmi');
    await expect(save({ title: 'Save', filters, defaultPath: 'a.html' })).resolves.toBeNull();
    expect(shell.calls).toEqual([
      { cmd: 'plugin:dialog|open', args: { options: { title: 'Open', filters, multiple: false } } },
      { cmd: 'plugin:dialog|save', args: { options: { title: 'Save', filters, defaultPath: 'a.html' } } },
    ]);
  });

  it('gives the update download a progress channel that lives as long as the call', async () => {
    const progress = vi.fn();
    const shell = installFakeShell({
      'plugin:updater|download_and_install': ({ onEvent }) => {
        shell.deliver(onEvent as number, { event: 'Progress', data: { chunkLength: 10 } });
        return null;
      },
    });
    await downloadAndInstall(7, progress);
    const { rid, onEvent } = shell.argsOf('plugin:updater|download_and_install') as { rid: number; onEvent: number };
    expect(rid).toBe(7);
    expect(progress).toHaveBeenCalledWith({ event: 'Progress', data: { chunkLength: 10 } });
    shell.deliver(onEvent, { event: 'Finished' });
    expect(progress).toHaveBeenCalledTimes(1);
  });
});

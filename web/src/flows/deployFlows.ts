import { invoke } from '../bridge';
import { isPort } from '../model/properties';
import { buildExportRequest } from './exportRequest';
import { failureText } from './failureText';
import type { FlowContext } from './flowContext';
import { deployedToEsp32, deployedToRpi5, esp32DeployFailed, notAPort, rpi5DeployFailed } from './messages';

// A deploy reports its own failure and then fails with it, so the caller may
// still react; an export failure inside a deploy carries the deploy's prefix.

/** Uploads the runtime page to the project's Raspberry Pi 5. */
export async function deployToRpi5({ get }: FlowContext): Promise<void> {
  const state = get();
  const { rpi5Ip: ip, rpi5Port: port, showToast } = state;
  // A port no device can have (from a project file) is said in the designer's
  // own words before anything is sent; the command would refuse it in its own.
  if (!isPort(port)) {
    const reason = notAPort(port);
    showToast('error', rpi5DeployFailed(reason));
    throw reason;
  }
  const request = buildExportRequest(state);
  try {
    const html = await invoke<string>('export_hmi', { request });
    await invoke('deploy_to_rpi5', { ip, port, html });
  } catch (failure) {
    showToast('error', rpi5DeployFailed(failureText(failure)));
    throw failure;
  }
  showToast('success', deployedToRpi5(ip, port));
}

/** Uploads the runtime page to an ESP32 at the address typed in the properties panel. */
export async function deployToEsp32({ get }: FlowContext, ip: string): Promise<void> {
  const state = get();
  const { showToast } = state;
  const request = buildExportRequest(state);
  try {
    const html = await invoke<string>('export_hmi', { request });
    await invoke('deploy_to_esp32', { ip, html });
  } catch (failure) {
    showToast('error', esp32DeployFailed(failureText(failure)));
    throw failure;
  }
  showToast('success', deployedToEsp32(ip));
}

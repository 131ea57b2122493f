// The PLC bridge simulator on loopback, for tests whose designer lists
// variables and follows their values.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { REPO_ROOT } from './fakeShell.mjs';

const BRIDGE_MODULE = join(REPO_ROOT, 'tools/plc-bridge-sim/bridge.mjs');

export const plcBridgeMissing = existsSync(BRIDGE_MODULE) ? false : 'the PLC bridge simulator is not in this tree';

export async function startPlcBridge(variables) {
  const { startPlcBridge: start } = await import(BRIDGE_MODULE);
  return start({ port: 0, variables });
}

/** Points the designer at the bridge and connects, waiting for the variable rows. */
export async function connectDesigner(page, bridge) {
  const address = page.locator('input[placeholder="192.168.1.100"]');
  await address.fill(bridge.host);
  await page.getByRole('button', { name: 'Connect' }).click();
  await page.getByText('Connected', { exact: true }).waitFor();
}

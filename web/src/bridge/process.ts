import { invoke } from './transport';

/** Restarts the application; the page ends with the process. */
export async function restart(): Promise<void> {
  await invoke('plugin:process|restart', {});
}

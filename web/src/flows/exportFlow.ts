import { invoke, loadDialogs } from '../bridge';
import { buildExportRequest } from './exportRequest';
import { EXPORT_DIALOG } from './dialogs';
import { failureText } from './failureText';
import type { FlowContext } from './flowContext';
import { exportFailed, exportedTo } from './messages';

/** Builds the runtime page and writes it where the user chooses. */
export async function exportHtml({ get }: FlowContext): Promise<void> {
  const { showToast } = get();
  try {
    // 1-2. Build the runtime page from the project as it stands.
    const html = await invoke<string>('export_hmi', { request: buildExportRequest(get()) });
    // 3. Cancelling ends the export quietly.
    const { save } = await loadDialogs();
    const path = await save(EXPORT_DIALOG);
    if (path === null) return;
    // 4-5. Write the page to the chosen path and say where it went.
    await invoke('save_project_data', { path, data: html });
    showToast('success', exportedTo(path));
  } catch (failure) {
    showToast('error', exportFailed(failureText(failure)));
  }
}

import type { StoreApi } from 'zustand';
import { invoke } from '../bridge';
import type { DesignerStore } from '../store/designerState';
import { buildExportRequest } from './exportRequest';
import { failureText } from './failureText';
import { previewFailed } from './messages';

/** Builds the runtime page of the project as it stands and hands it to `show`; a failure is reported instead. */
export async function openPreview(
  get: StoreApi<DesignerStore>['getState'],
  show: (html: string) => void,
): Promise<void> {
  const { showToast } = get();
  try {
    const request = buildExportRequest(get());
    show(await invoke<string>('export_hmi', { request }));
  } catch (failure) {
    showToast('error', previewFailed(failureText(failure)));
  }
}

import type { StoreApi } from 'zustand';
import { invoke, loadDialogs } from '../bridge';
import { mergeTranslations, serializeTranslations } from '../model/translationsFile';
import type { DesignerStore } from '../store/designerState';
import { EXPORT_TRANSLATIONS_DIALOG, IMPORT_TRANSLATIONS_DIALOG } from './dialogs';
import { failureText } from './failureText';
import { exportTranslationsFailed, importTranslationsFailed } from './messages';

/** "Export JSON": the project's translations written to a file the user picks. */
export async function exportTranslations(get: StoreApi<DesignerStore>['getState']): Promise<void> {
  const { translations, showToast } = get();
  try {
    const { save } = await loadDialogs();
    const path = await save(EXPORT_TRANSLATIONS_DIALOG);
    if (path === null) return;
    await invoke('save_project_data', { path, data: serializeTranslations(translations) });
  } catch (failure) {
    showToast('error', exportTranslationsFailed(failureText(failure)));
  }
}

/** "Import JSON": a translations file merged into the project; what was merged before a failure stays. */
export async function importTranslations(get: StoreApi<DesignerStore>['getState']): Promise<void> {
  const store = get();
  try {
    const { open } = await loadDialogs();
    const path = await open(IMPORT_TRANSLATIONS_DIALOG);
    if (path === null) return;
    const text = await invoke<string>('load_project_data', { path });
    mergeTranslations(JSON.parse(text), store);
  } catch (failure) {
    store.showToast('error', importTranslationsFailed(failureText(failure)));
  }
}

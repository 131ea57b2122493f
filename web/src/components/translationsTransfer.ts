import { invoke, loadDialogs } from '../bridge';
import { failureText } from '../flows';
import { mergeTranslations, serializeTranslations, TRANSLATIONS_FILE_NAME, TRANSLATIONS_FILTER } from '../model/translationsFile';
import { useDesignerStore } from '../store';

/** "Export JSON": the project's translations written to a file the user picks. */
export async function exportTranslations(): Promise<void> {
  const { translations, showToast } = useDesignerStore.getState();
  try {
    const { save } = await loadDialogs();
    const path = await save({ title: 'Export Translations', filters: [TRANSLATIONS_FILTER], defaultPath: TRANSLATIONS_FILE_NAME });
    if (path === null) return;
    await invoke('save_project_data', { path, data: serializeTranslations(translations) });
  } catch (failure) {
    showToast('error', `Export translations failed: ${failureText(failure)}`);
  }
}

/** "Import JSON": a translations file merged into the project; what was merged before a failure stays. */
export async function importTranslations(): Promise<void> {
  const store = useDesignerStore.getState();
  try {
    const { open } = await loadDialogs();
    const path = await open({ title: 'Import Translations', filters: [TRANSLATIONS_FILTER], multiple: false });
    if (path === null) return;
    const text = await invoke<string>('load_project_data', { path });
    mergeTranslations(JSON.parse(text), store);
  } catch (failure) {
    store.showToast('error', `Import translations failed: ${failureText(failure)}`);
  }
}

import type { OpenDialogOptions, SaveDialogOptions } from '../bridge';
import { TRANSLATIONS_FILE_NAME, TRANSLATIONS_FILTER } from '../model/translationsFile';

const PROJECT_FILTER = { name: 'Tesarin HMI Project', extensions: ['thmi'] };

export const EXPORT_DIALOG: SaveDialogOptions = {
  title: 'Export HMI',
  filters: [{ name: 'HTML', extensions: ['html'] }],
  defaultPath: 'hmi-dashboard.html',
};

export const SAVE_PROJECT_DIALOG: SaveDialogOptions = {
  title: 'Save Project',
  filters: [PROJECT_FILTER],
  defaultPath: 'hmi-project.thmi',
};

export const OPEN_PROJECT_DIALOG: OpenDialogOptions = {
  title: 'Open Project',
  filters: [PROJECT_FILTER],
  multiple: false,
};

export const EXPORT_TRANSLATIONS_DIALOG: SaveDialogOptions = {
  title: 'Export Translations',
  filters: [TRANSLATIONS_FILTER],
  defaultPath: TRANSLATIONS_FILE_NAME,
};

export const IMPORT_TRANSLATIONS_DIALOG: OpenDialogOptions = {
  title: 'Import Translations',
  filters: [TRANSLATIONS_FILTER],
  multiple: false,
};

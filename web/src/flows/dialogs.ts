import type { OpenDialogOptions, SaveDialogOptions } from '../bridge';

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

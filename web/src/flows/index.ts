export { buildExportRequest } from './exportRequest';
export type { ExportRequest } from './exportRequest';
export { serializeProjectFile, readProjectFile, PROJECT_FILE_VERSION } from './projectFile';
export { checkForUpdate, installUpdate, checkForUpdateAtStart, runCheckForUpdates } from './updateFlows';
export type { UpdateInformation, CheckForUpdatesHost } from './updateFlows';
export { failureText } from './failureText';
export { openPreview } from './previewFlow';
export { exportTranslations, importTranslations } from './translationFlows';

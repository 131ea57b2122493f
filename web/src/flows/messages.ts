// Every text the flows show, in one place.
export const exportedTo = (path: string) => `Exported to ${path}`;
export const exportFailed = (error: string) => `Export failed: ${error}`;
export const previewFailed = (error: string) => `Preview failed: ${error}`;
export const exportTranslationsFailed = (error: string) => `Export translations failed: ${error}`;
export const importTranslationsFailed = (error: string) => `Import translations failed: ${error}`;
export const PROJECT_SAVED = 'Project saved';
// Said in place of PROJECT_SAVED when fields held text giving no value: the
// file holds the values that stood before, and the user is told which.
export const projectSavedKeeping = (fields: readonly { name: string; text: string; kept: string }[]) =>
  `${PROJECT_SAVED} with the last accepted ${fields.length === 1 ? 'value' : 'values'}: ` +
  fields.map(({ name, text, kept }) => `${name} ${kept} (not ${JSON.stringify(text)})`).join(', ');
export const saveFailed = (error: string) => `Save failed: ${error}`;
export const openedPath = (path: string) => `Opened ${path}`;
export const loadFailed = (error: string) => `Load failed: ${error}`;
export const jsonSyntaxFailure = ({ line, column, reason }: { line: number; column: number; reason: string }) =>
  `JSON syntax error at line ${line}, column ${column}: ${reason}`;
// Asked before Open replaces unsaved work, in the words of the question the
// shell asks when the window is closed with unsaved changes.
export const OPEN_DISCARDS_CHANGES =
  'This project has unsaved changes.\n\nIf you open another project now, every change since the project was last saved is lost. Open another project anyway?';
export const deployedToRpi5 = (address: string, port: number) => `Deployed to RPi5 at ${address}:${port}`;
export const rpi5DeployFailed = (error: string) => `RPi5 deploy failed: ${error}`;
export const notAPort = (port: number) => `port ${port} is not a whole number from 1 to 65535`;
export const deployedToEsp32 = (address: string) => `Deployed to ESP32 at ${address}`;
export const esp32DeployFailed = (error: string) => `ESP32 deploy failed: ${error}`;
export const updateAvailableAtStart = (version: string) =>
  `Update ${version} available — use Check for Updates to install`;
export const UP_TO_DATE = 'You are up to date';
export const DOWNLOADING_UPDATE = 'Downloading update…';
export const UPDATE_INSTALL_FAILED = 'Update installation failed';
export const UPDATE_CANCELLED = 'Update download cancelled';
export const updateCheckFailed = (error: string) => `Update check failed: ${error}`;
export const updateQuestion = (version: string, notes: string) =>
  `Update ${version} available.\n\n${notes}\n\nDownload and install now? The app will restart.`;
// Offered when the page starts and finds the copy of work that was never saved.
export const UNTITLED_PROJECT = 'the untitled project';
export const restoreUnsavedChanges = (project: string, time: string) =>
  `Restore unsaved changes to ${project} from ${time}?`;
export const PAGE_RESTARTED = 'The designer was restarted after its page process ended.';

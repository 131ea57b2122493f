import { DEFAULT_LANGUAGE, DEFAULT_PLC_IP, DEFAULT_RPI5_PORT, DEFAULT_SCREENS } from '../store/defaults';
import type { DesignerStore } from '../store/designerState';

export const PROJECT_FILE_VERSION = '0.3';

/** The store's keys that the project file holds. */
export const PROJECT_KEYS = [
  'screens',
  'plcIp',
  'scadaUrl',
  'alarms',
  'accessConfig',
  'translations',
  'defaultLanguage',
  'kioskMode',
  'tags',
  'rpi5Ip',
  'rpi5Port',
] as const;

type ProjectKey = (typeof PROJECT_KEYS)[number];

export type ProjectDocument = Pick<DesignerStore, ProjectKey>;

/**
 * The project file's text: compact JSON with the keys in their fixed order.
 * JSON.stringify writes non-ASCII characters as they are and numbers in
 * their shortest round-trip form.
 */
export function serializeProjectFile(state: ProjectDocument): string {
  return JSON.stringify({
    screens: state.screens,
    plcIp: state.plcIp,
    version: PROJECT_FILE_VERSION,
    scadaUrl: state.scadaUrl,
    alarms: state.alarms,
    accessConfig: state.accessConfig,
    translations: state.translations,
    defaultLanguage: state.defaultLanguage,
    kioskMode: state.kioskMode,
    tags: state.tags,
    rpi5Ip: state.rpi5Ip,
    rpi5Port: state.rpi5Port,
  });
}

/**
 * The store's project keys from a parsed project file, an object that
 * projectFileMisfit let through. A value that is absent, null, false, 0 or the
 * empty text takes the designer's default; an empty list or object is a
 * value and stays. `version` is never read.
 */
export function readProjectFile(document: object): ProjectDocument {
  const file = document as Partial<ProjectDocument>;
  return {
    screens: file.screens || DEFAULT_SCREENS,
    plcIp: file.plcIp || DEFAULT_PLC_IP,
    scadaUrl: file.scadaUrl || '',
    alarms: file.alarms || [],
    accessConfig: file.accessConfig || null,
    translations: file.translations || {},
    defaultLanguage: file.defaultLanguage || DEFAULT_LANGUAGE,
    kioskMode: file.kioskMode || false,
    tags: file.tags || [],
    rpi5Ip: file.rpi5Ip || '',
    rpi5Port: file.rpi5Port || DEFAULT_RPI5_PORT,
  };
}

import { DEFAULT_LOGOUT_MINUTES } from '../model/autoLogout';
import { jsonSyntaxError } from '../model/jsonSyntax';
import { projectFileMisfit } from '../model/projectShape';
import {
  DEFAULT_LANGUAGE,
  DEFAULT_PLC_IP,
  DEFAULT_RPI5_PORT,
  DEFAULT_SCREEN_BACKGROUND,
  DEFAULT_SCREENS,
  WIDGET_DEFAULTS,
} from '../store/defaults';
import type { DesignerStore } from '../store/designerState';
import type { AccessConfig, AlarmRule, HmiScreen } from '../model/types';
import { jsonSyntaxFailure } from './messages';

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

const BYTE_ORDER_MARK = '\uFEFF';

/**
 * A project file's text as a parsed document that fits the project's shapes,
 * or the reason it is refused. Other tools write a byte-order mark before
 * UTF-8 text; it is no part of the JSON and is passed over. A syntax error
 * names its line and column, which the engine's own message does not in
 * every engine.
 */
export function parseProjectFile(text: string): { document: object } | { misfit: string } {
  const json = text.startsWith(BYTE_ORDER_MARK) ? text.slice(1) : text;
  let document: unknown;
  try {
    document = JSON.parse(json);
  } catch (failure) {
    const error = jsonSyntaxError(json);
    if (error === null) throw failure;
    return { misfit: jsonSyntaxFailure(error) };
  }
  const misfit = projectFileMisfit(document);
  return misfit === null ? { document: document as object } : { misfit };
}

/** The record with the defaults in the keys it lacks; the keys it has keep their place. */
function withDefaults<T extends object>(record: T, defaults: Partial<T>): T {
  const filled = { ...record } as Record<string, unknown>;
  for (const [key, value] of Object.entries(defaults)) {
    if (!Object.hasOwn(filled, key)) filled[key] = value;
  }
  return filled as T;
}

// A record from another tool may leave out the keys that have defaults; the
// designer holds them filled in, as the runtime page reads them, so that no
// panel shows "undefined" or draws a binding that is not there.
function screensWithDefaults(screens: HmiScreen[]): HmiScreen[] {
  return screens.map((screen) => ({
    ...withDefaults(screen, { backgroundColor: DEFAULT_SCREEN_BACKGROUND }),
    widgets: screen.widgets.map((widget) => withDefaults(widget, WIDGET_DEFAULTS)),
  }));
}

function accessWithDefaults(config: AccessConfig | undefined | null): AccessConfig | null {
  return config ? withDefaults(config, { autoLogoutMinutes: DEFAULT_LOGOUT_MINUTES }) : null;
}

function alarmsWithDefaults(alarms: AlarmRule[]): AlarmRule[] {
  return alarms.map((rule) => withDefaults(rule, { variableName: '' }));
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
    screens: file.screens ? screensWithDefaults(file.screens) : DEFAULT_SCREENS,
    plcIp: file.plcIp || DEFAULT_PLC_IP,
    scadaUrl: file.scadaUrl || '',
    alarms: file.alarms ? alarmsWithDefaults(file.alarms) : [],
    accessConfig: accessWithDefaults(file.accessConfig),
    translations: file.translations || {},
    defaultLanguage: file.defaultLanguage || DEFAULT_LANGUAGE,
    kioskMode: file.kioskMode || false,
    tags: file.tags || [],
    rpi5Ip: file.rpi5Ip || '',
    rpi5Port: file.rpi5Port || DEFAULT_RPI5_PORT,
  };
}

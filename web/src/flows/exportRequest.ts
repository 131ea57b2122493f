import type { DesignerStore } from '../store/designerState';
import type { AccessConfig, AlarmRule, HmiScreen, TranslationSet } from '../model/types';

export interface ExportRequest {
  screens: HmiScreen[];
  plcIp: string;
  scadaUrl?: string;
  alarms: AlarmRule[];
  accessConfig?: AccessConfig;
  translations?: TranslationSet;
  defaultLanguage?: string;
  kioskMode: boolean;
}

type ExportedState = Pick<
  DesignerStore,
  'screens' | 'plcIp' | 'scadaUrl' | 'alarms' | 'accessConfig' | 'translations' | 'defaultLanguage' | 'kioskMode'
>;

/**
 * The request that export, both deploys and the preview send to export_hmi.
 * Optional parts are left out while unset, so the back end applies its own
 * defaults.
 */
export function buildExportRequest(state: ExportedState): ExportRequest {
  return {
    screens: state.screens,
    plcIp: state.plcIp,
    ...(state.scadaUrl !== '' && { scadaUrl: state.scadaUrl }),
    alarms: state.alarms,
    ...(state.accessConfig !== null && { accessConfig: state.accessConfig }),
    ...(Object.keys(state.translations).length > 0 && { translations: state.translations }),
    ...(state.defaultLanguage !== '' && { defaultLanguage: state.defaultLanguage }),
    kioskMode: state.kioskMode,
  };
}

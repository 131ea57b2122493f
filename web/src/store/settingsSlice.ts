import { DEFAULT_RPI5_PORT } from './defaults';
import type { SettingsSlice } from './designerState';
import { bindEdits, type HistorySteps } from './historySteps';
import type { SliceContext } from './sliceContext';

// Undo covers the screens only; these actions mark the project changed.
export const SETTINGS_STEPS = {
  setAccessConfig: 'none',
  setKioskMode: 'none',
  setRpi5Ip: 'none',
  setRpi5Port: 'none',
} as const satisfies HistorySteps<SettingsSlice>;

export function createSettingsSlice(context: SliceContext): SettingsSlice {
  return {
    accessConfig: null,
    kioskMode: false,
    rpi5Ip: '',
    rpi5Port: DEFAULT_RPI5_PORT,

    ...bindEdits<SettingsSlice>(context, SETTINGS_STEPS, {
      setAccessConfig: (_state, config) => ({ accessConfig: config, isDirty: true }),
      setKioskMode: (_state, enabled) => ({ kioskMode: enabled, isDirty: true }),
      setRpi5Ip: (_state, address) => ({ rpi5Ip: address, isDirty: true }),
      setRpi5Port: (_state, port) => ({ rpi5Port: Number.isFinite(port) ? port : DEFAULT_RPI5_PORT, isDirty: true }),
    }),
  };
}

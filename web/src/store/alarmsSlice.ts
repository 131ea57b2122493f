import type { AlarmsSlice } from './designerState';
import { bindEdits, type HistorySteps } from './historySteps';
import { generateId } from './ids';
import type { SliceContext } from './sliceContext';

// Undo covers the screens only; these actions mark the project changed.
export const ALARM_STEPS = {
  setScadaUrl: 'none',
  addAlarm: 'none',
  removeAlarm: 'none',
  updateAlarm: 'none',
} as const satisfies HistorySteps<AlarmsSlice>;

export function createAlarmsSlice(context: SliceContext): AlarmsSlice {
  return {
    scadaUrl: '',
    alarms: [],

    ...bindEdits<AlarmsSlice>(context, ALARM_STEPS, {
      setScadaUrl: (_state, address) => ({ scadaUrl: address, isDirty: true }),
      addAlarm: (state, rule) => ({ alarms: [...state.alarms, { ...rule, id: generateId() }], isDirty: true }),
      removeAlarm: (state, id) => ({ alarms: state.alarms.filter((rule) => rule.id !== id), isDirty: true }),
      updateAlarm: (state, id, changes) => ({
        alarms: state.alarms.map((rule) => (rule.id === id ? { ...rule, ...changes } : rule)),
        isDirty: true,
      }),
    }),
  };
}

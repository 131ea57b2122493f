import { create } from 'zustand';
import { browserPlcTransport } from '../plc/transport';
import { ALARM_STEPS, createAlarmsSlice } from './alarmsSlice';
import type { DesignerStore } from './designerState';
import { createFileSlice } from './fileSlice';
import { createFlowSlice, FLOW_STEPS } from './flowSlice';
import { createUndoHistory } from './history';
import { createHistorySlice, UNDO_STEPS } from './historySlice';
import type { HistorySteps } from './historySteps';
import { createLanguagesSlice, LANGUAGE_STEPS } from './languagesSlice';
import { createNotificationSlice, NOTIFICATION_STEPS } from './notificationSlice';
import { createPlcSlice, PLC_STEPS } from './plcSlice';
import { createScreensSlice, SCREEN_STEPS } from './screensSlice';
import { createSettingsSlice, SETTINGS_STEPS } from './settingsSlice';
import type { DesignerEnvironment } from './sliceContext';
import { createTagsSlice, TAG_STEPS } from './tagsSlice';
import { globalTimers } from './timers';
import { createViewSlice, VIEW_STEPS } from './viewSlice';
import { createWidgetsSlice, WIDGET_STEPS } from './widgetsSlice';

export const browserEnvironment: DesignerEnvironment = {
  timers: globalTimers,
  now: () => Date.now(),
  plcTransport: browserPlcTransport,
  confirm: (question) => window.confirm(question),
};

/** The history step of every action of the store, as each slice declares it. */
export const HISTORY_STEPS = {
  ...SCREEN_STEPS,
  ...WIDGET_STEPS,
  ...TAG_STEPS,
  ...ALARM_STEPS,
  ...LANGUAGE_STEPS,
  ...SETTINGS_STEPS,
  ...UNDO_STEPS,
  ...VIEW_STEPS,
  ...PLC_STEPS,
  ...NOTIFICATION_STEPS,
  ...FLOW_STEPS,
} as const satisfies HistorySteps<DesignerStore>;

/** Makes one designer store with its undo history and PLC client beside it. */
export function createDesignerStore(environment: DesignerEnvironment = browserEnvironment) {
  return create<DesignerStore>()((set, get) => {
    const context = { set, get, history: createUndoHistory(environment.now), environment };
    return {
      ...createScreensSlice(context),
      ...createWidgetsSlice(context),
      ...createTagsSlice(context),
      ...createAlarmsSlice(context),
      ...createLanguagesSlice(context),
      ...createSettingsSlice(context),
      ...createHistorySlice(context),
      ...createFileSlice(),
      ...createViewSlice(context),
      ...createPlcSlice(context),
      ...createNotificationSlice(context),
      ...createFlowSlice(context),
    };
  });
}

export type DesignerStoreHook = ReturnType<typeof createDesignerStore>;

/** The page's one store, made when the page's script loads. */
export const useDesignerStore = createDesignerStore();

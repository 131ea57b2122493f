import type {
  AccessConfig,
  AlarmRule,
  HmiScreen,
  HmiWidget,
  NewWidget,
  PlcTag,
  PlcVariable,
  TranslationSet,
  WidgetType,
} from '../model/types';
import type { Notification } from './types';

export interface DocumentSlice {
  screens: HmiScreen[];
  isDirty: boolean;
  plcIp: string;
  tags: PlcTag[];
  projectPath: string | null;
  scadaUrl: string;
  alarms: AlarmRule[];
  accessConfig: AccessConfig | null;
  translations: TranslationSet;
  defaultLanguage: string;
  kioskMode: boolean;
  rpi5Ip: string;
  rpi5Port: number;
  canUndo: boolean;
  canRedo: boolean;

  setPlcIp(address: string): void;
  addTag(tag: Omit<PlcTag, 'id'>): void;
  removeTag(id: string): void;
  renameTag(id: string, name: string): void;
  addScreen(): void;
  deleteScreen(id: string): void;
  updateScreen(id: string, changes: Partial<HmiScreen>): void;
  addWidget(type: WidgetType, x: number, y: number): void;
  updateWidget(id: string, changes: Partial<HmiWidget>): void;
  deleteWidget(id: string): void;
  moveWidget(id: string, x: number, y: number): void;
  resizeWidget(id: string, width: number, height: number): void;
  beginWidgetDrag(): void;
  bindVariable(id: string, variableName: string, dataType?: string): void;
  addTemplateWidgets(widgets: NewWidget[]): void;
  bringToFront(id: string): void;
  sendToBack(id: string): void;
  pasteWidget(): void;
  setScadaUrl(address: string): void;
  addAlarm(rule: Omit<AlarmRule, 'id'>): void;
  removeAlarm(id: string): void;
  updateAlarm(id: string, changes: Partial<AlarmRule>): void;
  setAccessConfig(config: AccessConfig | null): void;
  addLanguage(code: string): void;
  removeLanguage(code: string): void;
  setTranslation(source: string, code: string, translation: string): void;
  setDefaultLanguage(code: string): void;
  collectTranslatableStrings(): string[];
  setKioskMode(enabled: boolean): void;
  setRpi5Ip(address: string): void;
  setRpi5Port(port: number): void;
  undo(): void;
  redo(): void;
}

export interface ViewSlice {
  activeScreenIndex: number;
  selectedWidgetId: string | null;
  clipboard: HmiWidget | null;
  zoom: number;
  theme: string;

  setZoom(factor: number): void;
  setTheme(theme: string): void;
  setActiveScreen(position: number): void;
  selectWidget(id: string | null): void;
  copyWidget(id: string): void;
}

export interface PlcSlice {
  plcConnected: boolean;
  plcConnecting: boolean;
  /** No attempt runs, and an automatic reconnect is scheduled. */
  plcRetrying: boolean;
  plcVariables: PlcVariable[];

  connectPlc(): Promise<boolean>;
  disconnectPlc(): void;
}

export interface NotificationSlice {
  toast: Notification | null;

  showToast(kind: string, message: string): void;
  dismissToast(): void;
}

export interface FlowSlice {
  exportHtml(): Promise<void>;
  saveProject(): Promise<boolean>;
  loadProject(): Promise<boolean>;
  deployToRpi5(): Promise<void>;
  deployToEsp32(address: string): Promise<void>;
}

export type DesignerStore = DocumentSlice & ViewSlice & PlcSlice & NotificationSlice & FlowSlice;

export type SetDesignerState = (
  partial: Partial<DesignerStore> | ((state: DesignerStore) => Partial<DesignerStore> | DesignerStore),
) => void;
export type GetDesignerState = () => DesignerStore;

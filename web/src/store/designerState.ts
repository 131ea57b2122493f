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
import type { Notification, NotificationKind, Theme } from './types';

/** The project's screens; the widget actions edit the widgets of the active one. */
export interface ScreensSlice {
  screens: HmiScreen[];

  addScreen(): void;
  deleteScreen(id: string): void;
  updateScreen(id: string, changes: Partial<HmiScreen>): void;
}

/** The widgets of the active screen, found by id on that screen only. */
export interface WidgetsSlice {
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
}

/** The PLC's address and the tags named after its variables. */
export interface TagsSlice {
  plcIp: string;
  tags: PlcTag[];

  setPlcIp(address: string): void;
  addTag(tag: Omit<PlcTag, 'id'>): void;
  removeTag(id: string): void;
  renameTag(id: string, name: string): void;
}

/** The alarm rules and the SCADA address the runtime page reports them to. */
export interface AlarmsSlice {
  scadaUrl: string;
  alarms: AlarmRule[];

  setScadaUrl(address: string): void;
  addAlarm(rule: Omit<AlarmRule, 'id'>): void;
  removeAlarm(id: string): void;
  updateAlarm(id: string, changes: Partial<AlarmRule>): void;
}

export interface LanguagesSlice {
  translations: TranslationSet;
  defaultLanguage: string;

  addLanguage(code: string): void;
  removeLanguage(code: string): void;
  setTranslation(source: string, code: string, translation: string): void;
  setDefaultLanguage(code: string): void;
  collectTranslatableStrings(): string[];
}

/** How the runtime page guards and shows itself, and where it is deployed. */
export interface SettingsSlice {
  accessConfig: AccessConfig | null;
  kioskMode: boolean;
  rpi5Ip: string;
  rpi5Port: number;

  setAccessConfig(config: AccessConfig | null): void;
  setKioskMode(enabled: boolean): void;
  setRpi5Ip(address: string): void;
  setRpi5Port(port: number): void;
}

/** Undo and redo of the screen list; the history itself lies beside the store. */
export interface HistorySlice {
  canUndo: boolean;
  canRedo: boolean;

  undo(): void;
  redo(): void;
}

/** The project's file and whether the project changed since it was last saved or opened. */
export interface FileSlice {
  isDirty: boolean;
  projectPath: string | null;
}

/** The project document: what the project file holds, its undo history and its file. */
export type DocumentSlice = ScreensSlice &
  WidgetsSlice &
  TagsSlice &
  AlarmsSlice &
  LanguagesSlice &
  SettingsSlice &
  HistorySlice &
  FileSlice;

export interface ViewSlice {
  activeScreenIndex: number;
  selectedWidgetId: string | null;
  clipboard: HmiWidget | null;
  zoom: number;
  theme: Theme;

  setZoom(factor: number): void;
  setTheme(theme: Theme): void;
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

  showToast(kind: NotificationKind, message: string): void;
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

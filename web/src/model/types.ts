// The records the designer holds. Screens, widgets, alarm rules, access
// settings and translations keep the shapes the back end reads, because the
// store sends them to it as they are.

export type WidgetType = 'gauge' | 'button' | 'indicator' | 'text' | 'slider' | 'chart';

export type RequiredRole = 'none' | 'operator' | 'supervisor';

export interface HmiWidget {
  id: string;
  type: WidgetType;
  x: number;
  y: number;
  width: number;
  height: number;
  label: string;
  variableName: string;
  min: number;
  max: number;
  color: string;
  fontSize: number;
  dataType?: string;
  requiredRole?: RequiredRole;
  zIndex?: number;
}

/** A widget before the store has given it an id (templates, clipboard copies). */
export type NewWidget = Omit<HmiWidget, 'id'>;

export interface HmiScreen {
  id: string;
  name: string;
  backgroundColor: string;
  widgets: HmiWidget[];
}

export interface AlarmRule {
  id: string;
  source: string;
  variableName: string;
  severity: string;
  message: string;
}

export interface AccessConfig {
  operatorPinHash: string;
  supervisorPinHash: string;
  salt: string;
  autoLogoutMinutes: number;
}

/** Language code to (source text to translated text). */
export type TranslationSet = Record<string, Record<string, string>>;

export interface PlcTag {
  id: string;
  name: string;
  plcVariable: string;
  plcIp: string;
  dataType: string;
  access: string;
}

export interface PlcVariable {
  name: string;
  type: string;
  value: unknown;
}

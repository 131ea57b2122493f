import type { AlarmRule, PlcVariable } from './types';

/** Where the SCADA switch points when it is turned on with no address remembered. */
export const LOCAL_SCADA_ADDRESS = 'http://localhost:8080';

/** The variables offered for alarm rules: BOOL variables whose names end with "_alarm". */
export function alarmCandidates(variables: readonly PlcVariable[]): PlcVariable[] {
  return variables.filter((variable) => variable.type === 'BOOL' && variable.name.endsWith('_alarm'));
}

/** The rule of the add form, or null while the trimmed variable name is empty. */
export function makeAlarmRule(variableName: string, severity: string, message: string): Omit<AlarmRule, 'id'> | null {
  const name = variableName.trim();
  if (name === '') return null;
  const text = message.trim();
  return { source: 'plc', variableName: name, severity, message: text === '' ? `${name} triggered` : text };
}

/** The SCADA switch is on exactly when the address holds more than blanks. */
export function isScadaEnabled(scadaUrl: string): boolean {
  return scadaUrl.trim() !== '';
}

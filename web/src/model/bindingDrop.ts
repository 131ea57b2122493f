import type { HmiWidget, PlcVariable } from './types';
import { DRAG_TAG, DRAG_VARIABLE } from './palette';

/** What a tag or variable dropped on a widget binds it to. */
export interface Binding {
  variableName: string;
  dataType: string | undefined;
}

/** Whether a drag with these data types is a tag or a variable, which a widget takes as a binding. */
export function carriesBinding(types: readonly string[]): boolean {
  return types.includes(DRAG_TAG) || types.includes(DRAG_VARIABLE);
}

function textField(record: Record<string, unknown>, key: string): string | undefined {
  const value = record[key];
  return typeof value === 'string' && value !== '' ? value : undefined;
}

/**
 * Reads the drag data of a tag or a variable row: the JSON record's
 * plcVariable, else its name, with the data type under the given key; text
 * that is no JSON record binds by itself and keeps the widget's data type.
 */
export function bindingFromDragData(raw: string, typeKey: 'dataType' | 'type'): Binding {
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    return { variableName: raw, dataType: undefined };
  }
  if (typeof parsed !== 'object' || parsed === null) return { variableName: raw, dataType: undefined };
  const record = parsed as Record<string, unknown>;
  return {
    variableName: textField(record, 'plcVariable') ?? textField(record, 'name') ?? raw,
    dataType: textField(record, typeKey),
  };
}

/** The binding of a drop that carries a tag's and a variable's drag data (each "" when absent): the tag wins. */
export function bindingOfDrop(tagData: string, variableData: string): Binding | null {
  if (tagData !== '') return bindingFromDragData(tagData, 'dataType');
  if (variableData !== '') return bindingFromDragData(variableData, 'type');
  return null;
}

/** The type the PLC's list gives a variable of this name, when it lists one. */
function listedType(variables: readonly PlcVariable[], name: string): string | undefined {
  const type = variables.find((variable) => variable.name === name)?.type;
  return typeof type === 'string' && type !== '' ? type : undefined;
}

/**
 * The changes a name typed into a widget's Variable field makes. As a drop
 * does, a name the connected PLC lists binds with that variable's type, so
 * a slider typed onto a REAL setpoint writes floats. That holds while the
 * widget's type is Auto or the type the list gives the name it had: a type
 * the list gave follows the name, even back to Auto when the name typed so
 * far matches nothing ("Level" passed on the way to "Level_Setpoint"),
 * while a type picked that differs from the list's stays.
 */
export function bindingOfTypedName(
  widget: Pick<HmiWidget, 'variableName' | 'dataType'>,
  name: string,
  variables: readonly PlcVariable[],
): Partial<HmiWidget> {
  const current = widget.dataType === '' ? undefined : widget.dataType;
  const follows = current === undefined || current === listedType(variables, widget.variableName);
  const dataType = follows ? listedType(variables, name) : current;
  return dataType === current ? { variableName: name } : { variableName: name, dataType };
}

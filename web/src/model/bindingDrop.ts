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

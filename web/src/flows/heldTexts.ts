// Number fields that hold text giving no value (refused, or not finished),
// so that a save can tell the user which value it wrote in their place. The
// fields live in the page and the save flow in the store, so they meet here.

export interface HeldText {
  /** How the field is named to the user ("Port"). */
  name: string;
  /** The text the field holds. */
  text: string;
  /** The stored value as written to the file. */
  kept: string;
}

const held = new Map<symbol, HeldText>();

/** Records what the field holds now; null once its text gives a value again, or it is gone. */
export function holdText(field: symbol, text: HeldText | null): void {
  if (text === null) held.delete(field);
  else held.set(field, text);
}

/** The fields that hold text giving no value, in the order they came to hold it. */
export function heldTexts(): HeldText[] {
  return [...held.values()];
}

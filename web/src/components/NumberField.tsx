import { useLayoutEffect, useReducer, useRef } from 'react';
import { numberFieldText } from '../model/numberField';

interface NumberFieldProps {
  label: string;
  /** The stored value as the field shows it. */
  shown: string;
  /** Gets the field's text once it reads as a number or is emptied. */
  onText(text: string): void;
}

/**
 * A number field of the properties panel. A number input reports the empty
 * text while its text is unfinished ("-", "1e"), which a controlled input
 * would store as an emptied field and then overwrite; so the field keeps its
 * own text, stores only text that reads as a number (or a really emptied
 * field, which validity.badInput tells apart), and takes the stored value
 * back as numberFieldText decides.
 */
export function NumberField({ label, shown, onText }: NumberFieldProps) {
  const input = useRef<HTMLInputElement>(null);
  const previousShown = useRef(shown);
  const typed = useRef(false);
  // A stored value that did not change draws nothing, yet the field may need
  // it back (a port typed as -5 stays 8080), so typing always draws.
  const [, drawAgain] = useReducer((count: number) => count + 1, 0);

  useLayoutEffect(() => {
    const field = input.current!;
    const text = numberFieldText({
      text: field.value,
      shown,
      shownChanged: shown !== previousShown.current,
      typed: typed.current,
    });
    previousShown.current = shown;
    typed.current = false;
    if (field.value !== text) field.value = text;
  });

  return (
    <input
      ref={input}
      className="prop-input-sm"
      type="number"
      aria-label={label}
      defaultValue={shown}
      // Every input event, not React's change event: that one compares with
      // the text last reported, so clearing an unfinished "-" (empty before
      // and after) would never arrive.
      onInput={(event) => {
        if (event.currentTarget.validity.badInput) return;
        typed.current = true;
        onText(event.currentTarget.value);
        drawAgain();
      }}
      onBlur={(event) => {
        // Leaving the field shows what is stored, not the unfinished text.
        if (event.currentTarget.value !== shown) event.currentTarget.value = shown;
      }}
    />
  );
}

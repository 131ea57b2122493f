import { useId, useLayoutEffect, useReducer, useRef, useState, type CSSProperties } from 'react';
import { anyNumber, misfitOf, numberFieldText, textOnLeaving, type NumberRule } from '../model/numberField';

interface NumberFieldProps {
  label: string;
  /** The stored value as the field shows it. */
  shown: string;
  /** How the text reads; any number, an emptied field giving 0, unless told. */
  rule?: NumberRule;
  /** Gets each value the typing gives. */
  onValue(value: number): void;
  /** Learns whether the field holds text it refuses, and why. */
  onMisfit?(message: string | null): void;
  className?: string;
  style?: CSSProperties;
}

// The reason goes on a line of its own below the field's row, which lets its
// items wrap for it (see ROW_WITH_NUMBER_FIELD).
const MESSAGE_STYLE: CSSProperties = { flexBasis: '100%', order: 1, fontSize: 11, color: 'var(--danger)' };

/** The style a row needs so that a number field's reason can take a line of its own. */
export const ROW_WITH_NUMBER_FIELD: CSSProperties = { flexWrap: 'wrap' };

/**
 * A number field. The field keeps its own text, as typed: a value is stored
 * only once the text reads as one, unfinished text ("-", "1e") stays until
 * the field is left, and text the field does not take (no number, out of
 * range, too large) stays with its reason beside it, so nothing that was
 * typed is silently dropped or replaced. It is a text input, not a number
 * input, because a number input reports the empty text for all of "-",
 * "1e" and "1e400" and so cannot tell the user why.
 */
export function NumberField({ label, shown, rule = anyNumber, onValue, onMisfit, className = 'prop-input-sm', style }: NumberFieldProps) {
  const input = useRef<HTMLInputElement>(null);
  const previousShown = useRef(shown);
  const typed = useRef(false);
  const reportedMisfit = useRef<string | null>(null);
  const [message, setMessage] = useState(() => misfitOf(rule(shown)));
  const messageId = useId();
  // A stored value that did not change draws nothing, yet the field may need
  // it back (a position shown rounded), so typing always draws.
  const [, drawAgain] = useReducer((count: number) => count + 1, 0);

  useLayoutEffect(() => {
    const field = input.current!;
    const text = numberFieldText({
      text: field.value,
      shown,
      shownChanged: shown !== previousShown.current,
      typed: typed.current,
      rule,
    });
    previousShown.current = shown;
    typed.current = false;
    if (field.value !== text) field.value = text;
    const misfit = misfitOf(rule(text));
    setMessage(misfit);
    if (misfit !== reportedMisfit.current) {
      reportedMisfit.current = misfit;
      onMisfit?.(misfit);
    }
  });

  return (
    <>
      <input
        ref={input}
        className={className}
        style={style}
        type="text"
        inputMode="decimal"
        autoComplete="off"
        spellCheck={false}
        aria-label={label}
        aria-invalid={message !== null}
        aria-describedby={message !== null ? messageId : undefined}
        defaultValue={shown}
        onInput={(event) => {
          const reading = rule(event.currentTarget.value);
          if (reading.kind === 'number') {
            typed.current = true;
            onValue(reading.value);
          }
          drawAgain();
        }}
        onBlur={(event) => {
          // Leaving the field shows what is stored, unless the text is refused.
          const field = event.currentTarget;
          const text = textOnLeaving(field.value, shown, rule);
          if (field.value !== text) field.value = text;
          drawAgain();
        }}
      />
      {message !== null && (
        <div id={messageId} className="number-field-message" role="alert" style={MESSAGE_STYLE}>
          {message}
        </div>
      )}
    </>
  );
}

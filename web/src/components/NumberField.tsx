import { useEffect, useId, useLayoutEffect, useReducer, useRef, useState, type CSSProperties } from 'react';
import { holdText } from '../flows/heldTexts';
import {
  afterKeystroke,
  anyNumber,
  editOnLeaving,
  misfitOf,
  numberFieldText,
  textOnLeaving,
  type FieldEdit,
  type NumberRule,
} from '../model/numberField';

interface NumberFieldProps {
  label: string;
  /** How messages name the field; the label when not given. */
  name?: string;
  /** The stored value. */
  value: number;
  /** How the field shows the stored value; as it is, unless told. */
  format?(value: number): string;
  /** How the text reads; any number, an emptied field giving 0, unless told. */
  rule?: NumberRule;
  /** Gets each value the typing gives, and the value from before the edit while the text gives none. */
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
 * once the text reads as one; unfinished text ("-", "1e") stays until the
 * field is left, and text the field does not take (no number, out of range,
 * too large) stays with its reason beside it, so nothing that was typed is
 * silently dropped or replaced. While the text gives no value, the value
 * from before the edit is what stays stored, never the value of the
 * keystroke before (6553 of "65536"). It is a text input, not a number
 * input, because a number input reports the empty text for all of "-",
 * "1e" and "1e400" and so cannot tell the user why.
 */
export function NumberField({
  label,
  name = label,
  value,
  format = String,
  rule = anyNumber,
  onValue,
  onMisfit,
  className = 'prop-input-sm',
  style,
}: NumberFieldProps) {
  const shown = format(value);
  const input = useRef<HTMLInputElement>(null);
  const previousShown = useRef(shown);
  const previousValue = useRef(value);
  const currentValue = useRef(value);
  // eslint-disable-next-line react-hooks/refs -- input events between two renders must see the latest value
  currentValue.current = value;
  const edit = useRef<FieldEdit>(null);
  const typed = useRef(false);
  const reportedMisfit = useRef<string | null>(null);
  const [field] = useState(() => Symbol(name));
  const [message, setMessage] = useState(() => misfitOf(rule(shown)));
  const messageId = useId();
  // A stored value that did not change draws nothing, yet the field may need
  // it back (a position shown rounded), so typing always draws.
  const [, drawAgain] = useReducer((count: number) => count + 1, 0);

  // After every render, as the field's text follows each draw; setting the
  // reason it already shows draws nothing again.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const element = input.current!;
    const text = numberFieldText({
      text: element.value,
      shown,
      shownChanged: shown !== previousShown.current,
      typed: typed.current,
      rule,
    });
    // A value changed elsewhere (undo, a drag) ends the edit: it is what stands now.
    if (!typed.current && !Object.is(value, previousValue.current)) edit.current = null;
    previousShown.current = shown;
    previousValue.current = value;
    typed.current = false;
    if (element.value !== text) element.value = text;
    const reading = rule(text);
    const misfit = misfitOf(reading);
    setMessage(misfit);
    if (misfit !== reportedMisfit.current) {
      reportedMisfit.current = misfit;
      onMisfit?.(misfit);
    }
    // Text that gives no value but is the stored value as shown (a port of
    // 70000 from a file) holds nothing back from the file: nothing to tell.
    holdText(field, reading.kind === 'number' || text === shown ? null : { name, text, kept: String(value) });
  });

  useEffect(() => () => holdText(field, null), [field]);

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
          const keystroke = afterKeystroke(edit.current, currentValue.current, rule(event.currentTarget.value));
          edit.current = keystroke.edit;
          if (keystroke.store !== null) {
            typed.current = true;
            onValue(keystroke.store);
          }
          drawAgain();
        }}
        onBlur={(event) => {
          // Leaving the field shows what is stored, unless the text is refused.
          const element = event.currentTarget;
          edit.current = editOnLeaving(edit.current, rule(element.value));
          const text = textOnLeaving(element.value, shown, rule);
          if (element.value !== text) element.value = text;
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

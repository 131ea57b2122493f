import type { CSSProperties } from 'react';
import { isPin, pinDigits } from '../model/pinHash';
import * as kit from './panelStyles';

interface PinSectionProps {
  title: string;
  pin: string;
  busy: boolean;
  pinIsSet: boolean;
  onPinChange(pin: string): void;
  onSet(): void;
}

/** One role's PIN field, its "Set" button and whether the project holds a PIN for it. */
export function PinSection({ title, pin, busy, pinIsSet, onPinChange, onSet }: PinSectionProps) {
  const complete = isPin(pin);
  const ready = complete && !busy;
  const buttonStyle: CSSProperties = ready
    ? { border: '1px solid var(--accent)', background: 'var(--accent)', color: '#000' }
    : { border: '1px solid var(--border)', background: 'var(--surface)', opacity: complete ? 1 : 0.5 };
  return (
    <div style={kit.section}>
      <div style={kit.sectionTitle}>{title}</div>
      <div style={{ display: 'flex', gap: 6, marginBottom: 4 }}>
        <input
          type="password"
          maxLength={4}
          placeholder="4-digit PIN"
          aria-label={`${title} input`}
          style={{ ...kit.darkField, flex: 1, minWidth: 0 }}
          value={pin}
          onChange={(event) => onPinChange(pinDigits(event.target.value))}
        />
        <button
          disabled={!ready}
          style={{ ...buttonStyle, padding: '4px 10px', borderRadius: 4, fontSize: 12 }}
          onClick={onSet}
        >
          {busy ? '...' : 'Set'}
        </button>
      </div>
      <div style={{ fontSize: 10, color: pinIsSet ? 'var(--status-ok)' : 'var(--status-bad)' }}>
        {pinIsSet ? 'PIN set' : 'No PIN set'}
      </div>
    </div>
  );
}

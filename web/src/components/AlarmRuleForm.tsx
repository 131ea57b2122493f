import { useState } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { alarmCandidates, makeAlarmRule } from '../model/alarms';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import * as kit from './panelStyles';

const selectCandidateNames = (state: DesignerStore) =>
  alarmCandidates(state.plcVariables).map((variable) => variable.name);

const field = { ...kit.textInput, width: '100%', marginBottom: 6, display: 'block' } as const;

interface AlarmRuleFormProps {
  open: boolean;
  onClose(): void;
}

/**
 * The add form. It stays mounted while closed so that the severity chosen
 * before a "Cancel" is still chosen when the form opens again.
 */
export function AlarmRuleForm({ open, onClose }: AlarmRuleFormProps) {
  const candidates = useDesignerStore(useShallow(selectCandidateNames));
  const [variableName, setVariableName] = useState('');
  const [severity, setSeverity] = useState('warning');
  const [message, setMessage] = useState('');
  if (!open) return null;

  const rule = makeAlarmRule(variableName, severity, message);

  function add() {
    if (rule === null) return;
    useDesignerStore.getState().addAlarm(rule);
    setVariableName('');
    setMessage('');
    setSeverity('warning');
    onClose();
  }

  function cancel() {
    setVariableName('');
    setMessage('');
    onClose();
  }

  return (
    <div className="alarm-form" style={{ padding: '6px 12px 10px', borderBottom: '1px solid var(--border)' }}>
      <select
        style={field}
        aria-label="Alarm variable"
        value={variableName}
        onChange={(event) => setVariableName(event.target.value)}
      >
        <option value="">-- select variable --</option>
        {candidates.map((name, position) => (
          <option key={`${name}-${position}`} value={name}>
            {name}
          </option>
        ))}
      </select>
      <input
        style={field}
        placeholder="Or type variable name..."
        value={variableName}
        onChange={(event) => setVariableName(event.target.value)}
      />
      <select
        style={field}
        aria-label="Severity"
        value={severity}
        onChange={(event) => setSeverity(event.target.value)}
      >
        <option value="warning">Warning</option>
        <option value="critical">Critical</option>
      </select>
      <input
        style={field}
        placeholder="Custom message (optional)"
        value={message}
        onChange={(event) => setMessage(event.target.value)}
      />
      <div style={{ display: 'flex', gap: 6 }}>
        <button
          disabled={rule === null}
          style={{
            flex: 1,
            padding: '4px 0',
            borderRadius: 4,
            border: '1px solid var(--accent)',
            ...(rule !== null
              ? { background: 'var(--accent)', color: '#000' }
              : { background: 'var(--surface)', color: 'var(--text-muted)' }),
          }}
          onClick={add}
        >
          Add
        </button>
        <button style={{ background: 'transparent', padding: '4px 10px' }} onClick={cancel}>
          Cancel
        </button>
      </div>
    </div>
  );
}

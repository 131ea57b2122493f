import { useEffect, useState } from 'react';
import { isScadaEnabled, LOCAL_SCADA_ADDRESS } from '../model/alarms';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import { AlarmRuleForm } from './AlarmRuleForm';
import * as kit from './panelStyles';

// The badge, the message and the delete mark fill the 180px sidebar on their
// own; the variable name keeps room for its first characters, and the message,
// which may shrink to nothing, gives way first.
const RULE_NAME_MIN_WIDTH = '5em';

const selectScadaUrl = (state: DesignerStore) => state.scadaUrl;
const selectAlarms = (state: DesignerStore) => state.alarms;

/**
 * The address the SCADA switch restores: the address when the panel was
 * shown, then every later address that holds more than blanks.
 */
function useRememberedScadaAddress(scadaUrl: string): string {
  const [remembered, setRemembered] = useState(scadaUrl);
  useEffect(() => {
    if (isScadaEnabled(scadaUrl)) setRemembered(scadaUrl);
  }, [scadaUrl]);
  return remembered;
}

function ScadaSwitch({ on, onToggle }: { on: boolean; onToggle(): void }) {
  return (
    <button
      role="switch"
      aria-checked={on}
      onClick={onToggle}
      style={{
        position: 'relative',
        width: 36,
        height: 20,
        borderRadius: 10,
        border: 'none',
        background: on ? '#22c55e' : 'var(--border)',
        transition: 'background .15s',
        flexShrink: 0,
      }}
    >
      <span
        style={{
          position: 'absolute',
          top: 2,
          left: on ? 18 : 2,
          width: 16,
          height: 16,
          borderRadius: '50%',
          background: '#fff',
          transition: 'left .15s',
        }}
      />
    </button>
  );
}

/** The SCADA alarm service switch and address, and the PLC alarm rules. */
export function AlarmsPanel() {
  const scadaUrl = useDesignerStore(selectScadaUrl);
  const alarms = useDesignerStore(selectAlarms);
  const remembered = useRememberedScadaAddress(scadaUrl);
  const [formOpen, setFormOpen] = useState(false);
  const { setScadaUrl, removeAlarm } = useDesignerStore.getState();
  const scadaOn = isScadaEnabled(scadaUrl);

  function toggleScada() {
    if (scadaOn) setScadaUrl('');
    else setScadaUrl(remembered.trim() !== '' ? remembered : LOCAL_SCADA_ADDRESS);
  }

  return (
    <div style={kit.panel}>
      <div style={kit.section}>
        <div style={kit.sectionTitle}>SCADA Alarms</div>
        <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
          <ScadaSwitch on={scadaOn} onToggle={toggleScada} />
          <span style={{ fontSize: 11 }}>{scadaOn ? 'Enabled' : 'Disabled'}</span>
        </div>
        {scadaOn && (
          <input
            style={{ ...kit.textInput, width: '100%', marginTop: 8 }}
            value={scadaUrl}
            placeholder="https://scada.example.com/api"
            onChange={(event) => setScadaUrl(event.target.value)}
          />
        )}
      </div>
      <div style={{ ...kit.listHeader, display: 'flex', alignItems: 'center', justifyContent: 'space-between' }}>
        <span>PLC Alarms ({alarms.length})</span>
        {!formOpen && (
          <button style={{ background: 'transparent', color: 'var(--accent)', padding: '2px 8px' }} onClick={() => setFormOpen(true)}>
            + Add
          </button>
        )}
      </div>
      <AlarmRuleForm open={formOpen} onClose={() => setFormOpen(false)} />
      <div style={kit.listBody}>
        {alarms.length === 0 && <div style={kit.emptyNote}>No alarm rules configured.</div>}
        {alarms.map((rule, position) => {
          const critical = rule.severity === 'critical';
          return (
            <div key={`${rule.id}-${position}`} className="alarm-rule-row" style={kit.listRow}>
              <span
                style={{
                  fontSize: 10,
                  fontWeight: 600,
                  padding: '1px 5px',
                  borderRadius: 3,
                  textTransform: 'uppercase',
                  background: critical ? '#ef4444' : '#eab308',
                  color: critical ? '#fff' : '#000',
                }}
              >
                {rule.severity}
              </span>
              <span title={rule.variableName} style={{ ...kit.ellipsis, fontWeight: 500, flex: 1, minWidth: RULE_NAME_MIN_WIDTH }}>
                {rule.variableName}
              </span>
              <span title={rule.message} style={{ ...kit.ellipsis, fontSize: 10, color: 'var(--text-muted)', maxWidth: 60 }}>
                {rule.message}
              </span>
              <button style={kit.deleteMark} title="Delete alarm" onClick={() => removeAlarm(rule.id)}>
                {'\u00d7'}
              </button>
            </div>
          );
        })}
      </div>
    </div>
  );
}

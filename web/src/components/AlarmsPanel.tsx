import { useEffect, useState } from 'react';
import { isScadaEnabled, LOCAL_SCADA_ADDRESS } from '../model/alarms';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import { AlarmRuleForm } from './AlarmRuleForm';
import * as kit from './panelStyles';

const selectScadaUrl = (state: DesignerStore) => state.scadaUrl;
const selectAlarms = (state: DesignerStore) => state.alarms;

/**
 * The address the SCADA switch restores: the address when the panel was
 * shown, then every later address that holds more than blanks.
 */
function useRememberedScadaAddress(scadaUrl: string): string {
  const [remembered, setRemembered] = useState(scadaUrl);
  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- remembers committed addresses only
    if (isScadaEnabled(scadaUrl)) setRemembered(scadaUrl);
  }, [scadaUrl]);
  return remembered;
}

// The pill is 20 pixels high; the button around it is 24, the size a
// pointer or a finger hits without aiming.
function ScadaSwitch({ on, onToggle }: { on: boolean; onToggle(): void }) {
  return (
    <button
      role="switch"
      aria-checked={on}
      aria-label="SCADA Alarms"
      onClick={onToggle}
      style={{
        display: 'flex',
        alignItems: 'center',
        width: 36,
        height: 24,
        padding: 0,
        background: 'transparent',
        flexShrink: 0,
      }}
    >
      <span
        style={{
          position: 'relative',
          width: 36,
          height: 20,
          borderRadius: 10,
          background: on ? '#22c55e' : 'var(--border)',
          transition: 'background .15s',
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
      </span>
    </button>
  );
}

/** The SCADA alarm service switch and address, and the PLC alarm rules. */
export function AlarmsPanel() {
  const scadaUrl = useDesignerStore(selectScadaUrl);
  const alarms = useDesignerStore(selectAlarms);
  const remembered = useRememberedScadaAddress(scadaUrl);
  const [formOpen, setFormOpen] = useState(false);
  // Closing the form removes the control that had the focus; "+ Add" takes it back.
  const [formClosed, setFormClosed] = useState(false);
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
      <div
        style={{
          ...kit.listHeader,
          display: 'flex',
          flexWrap: 'wrap',
          alignItems: 'center',
          justifyContent: 'space-between',
        }}
      >
        <span style={{ whiteSpace: 'nowrap' }}>PLC Alarms ({alarms.length})</span>
        {!formOpen && (
          <button
            autoFocus={formClosed}
            style={{ background: 'transparent', color: 'var(--accent-text)', padding: '2px 8px', whiteSpace: 'nowrap' }}
            onClick={() => setFormOpen(true)}
          >
            + Add
          </button>
        )}
      </div>
      <AlarmRuleForm
        open={formOpen}
        onClose={() => {
          setFormOpen(false);
          setFormClosed(true);
        }}
      />
      <div style={kit.listBody} data-focus-list=".alarm-rule-row">
        {alarms.length === 0 && <div style={kit.emptyNote}>No alarm rules configured.</div>}
        {alarms.map((rule, position) => {
          const critical = rule.severity === 'critical';
          return (
            // The badge, the name and the delete mark share the first line;
            // the message takes the whole second line, which the 180px
            // sidebar cannot spare it beside them.
            <div
              key={`${rule.id}-${position}`}
              className="alarm-rule-row"
              style={{ ...kit.listRow, ...kit.wrappingRow }}
            >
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
              <span title={rule.variableName} style={{ ...kit.ellipsis, fontWeight: 500, flex: '1 1 0', minWidth: 0 }}>
                {rule.variableName}
              </span>
              <span
                title={rule.message}
                style={{ ...kit.ellipsis, ...kit.secondLine, fontSize: 10, color: 'var(--text-muted)' }}
              >
                {rule.message}
              </span>
              <button style={{ ...kit.deleteMark, order: 1 }} title="Delete alarm" onClick={() => removeAlarm(rule.id)}>
                {'\u00d7'}
              </button>
            </div>
          );
        })}
      </div>
    </div>
  );
}

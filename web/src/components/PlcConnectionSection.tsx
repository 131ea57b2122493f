import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import * as kit from './panelStyles';

const selectPlcIp = (state: DesignerStore) => state.plcIp;
const selectConnected = (state: DesignerStore) => state.plcConnected;
const selectConnecting = (state: DesignerStore) => state.plcConnecting;

function statusOf(connected: boolean, connecting: boolean) {
  if (connected) return { color: 'var(--status-ok)', text: 'Connected' };
  if (connecting) return { color: 'var(--status-busy)', text: 'Connecting...' };
  return { color: 'var(--status-bad)', text: 'Disconnected' };
}

function connectLabel(connected: boolean, connecting: boolean): string {
  if (connecting) return '...';
  return connected ? 'Disconnect' : 'Connect';
}

export function PlcConnectionSection() {
  const plcIp = useDesignerStore(selectPlcIp);
  const connected = useDesignerStore(selectConnected);
  const connecting = useDesignerStore(selectConnecting);
  const { setPlcIp, connectPlc, disconnectPlc } = useDesignerStore.getState();
  const status = statusOf(connected, connecting);
  return (
    <div style={kit.section}>
      <div style={kit.sectionTitle}>PLC Connection</div>
      {/* The address takes a line of its own where the button leaves it too
          little room to show a whole address and port. */}
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6, marginBottom: 8 }}>
        <input
          style={{ ...kit.textInput, flex: '1 1 120px', minWidth: 0 }}
          value={plcIp}
          placeholder="192.168.1.100"
          disabled={connected || connecting}
          onChange={(event) => setPlcIp(event.target.value)}
        />
        <button
          disabled={connecting}
          style={{
            padding: '4px 10px',
            borderRadius: 4,
            fontSize: 12,
            fontWeight: 500,
            flex: '1 0 auto',
            background: connected ? 'var(--danger-fill)' : 'var(--accent)',
            color: connected ? '#fff' : '#000',
            cursor: connecting ? 'wait' : 'pointer',
          }}
          onClick={() => (connected ? disconnectPlc() : void connectPlc())}
        >
          {connectLabel(connected, connecting)}
        </button>
      </div>
      <div style={{ display: 'flex', alignItems: 'center', gap: 6, fontSize: 11, fontWeight: 500, color: status.color }}>
        <span
          style={{
            width: 10,
            height: 10,
            borderRadius: '50%',
            background: status.color,
            boxShadow: connected || connecting ? `0 0 6px ${status.color}` : 'none',
          }}
        />
        {status.text}
      </div>
    </div>
  );
}

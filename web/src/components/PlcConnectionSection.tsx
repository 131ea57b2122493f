import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import * as kit from './panelStyles';

const selectPlcIp = (state: DesignerStore) => state.plcIp;
const selectConnected = (state: DesignerStore) => state.plcConnected;
const selectConnecting = (state: DesignerStore) => state.plcConnecting;
const selectRetrying = (state: DesignerStore) => state.plcRetrying;

function statusOf(connected: boolean, connecting: boolean) {
  if (connected) return { color: 'var(--status-ok)', text: 'Connected' };
  if (connecting) return { color: 'var(--status-busy)', text: 'Connecting...' };
  return { color: 'var(--status-bad)', text: 'Disconnected' };
}

// While an attempt runs or a retry waits, the button stops it: the designer
// would otherwise go on trying in the background with no way to end it.
function connectLabel(connected: boolean, trying: boolean): string {
  if (connected) return 'Disconnect';
  return trying ? 'Stop' : 'Connect';
}

export function PlcConnectionSection() {
  const plcIp = useDesignerStore(selectPlcIp);
  const connected = useDesignerStore(selectConnected);
  const connecting = useDesignerStore(selectConnecting);
  const retrying = useDesignerStore(selectRetrying);
  const trying = connecting || retrying;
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
          style={{
            padding: '4px 10px',
            borderRadius: 4,
            fontSize: 12,
            fontWeight: 500,
            flex: '1 0 auto',
            background: connected || trying ? 'var(--danger-fill)' : 'var(--accent)',
            color: connected || trying ? '#fff' : '#000',
            cursor: 'pointer',
          }}
          onClick={() => (connected || trying ? disconnectPlc() : void connectPlc())}
        >
          {connectLabel(connected, trying)}
        </button>
      </div>
      <div
        style={{ display: 'flex', alignItems: 'center', gap: 6, fontSize: 11, fontWeight: 500, color: status.color }}
      >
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

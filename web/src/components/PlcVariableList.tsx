import { useState } from 'react';
import { DRAG_VARIABLE } from '../model/palette';
import { makeTag } from '../model/tags';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import * as kit from './panelStyles';
import { selectPlcVariables } from './selectors';

const selectConnected = (state: DesignerStore) => state.plcConnected;

/**
 * The PLC bridge's live variables, with the choice of one to add as a tag.
 * It is the only part of the PLC panel that follows the variables, so a frame
 * redraws the list and not the connection section or the tags beside it.
 */
export function PlcVariableList() {
  const variables = useDesignerStore(selectPlcVariables);
  const connected = useDesignerStore(selectConnected);
  const [selectedName, setSelectedName] = useState<string | null>(null);

  function addAsTag() {
    const { plcVariables, plcIp, addTag } = useDesignerStore.getState();
    const variable = plcVariables.find((entry) => entry.name === selectedName);
    if (variable === undefined) return;
    addTag(makeTag(variable, plcIp));
    setSelectedName(null);
  }

  return (
    <>
      <div style={kit.listHeader}>Variables ({variables.length})</div>
      <div style={kit.listBody}>
        {variables.length === 0 && (
          <div style={kit.emptyNote}>{connected ? 'Waiting for data...' : 'Connect to a PLC to browse variables'}</div>
        )}
        {variables.map((variable, position) => {
          const selected = variable.name === selectedName;
          return (
            <div
              key={`${variable.name}-${position}`}
              className="plc-variable-row"
              draggable
              title={variable.name}
              style={{
                display: 'flex',
                alignItems: 'center',
                gap: 6,
                padding: '4px 6px',
                borderRadius: 4,
                marginBottom: 2,
                cursor: 'grab',
                // WebKit knows only the prefixed property: without it the
                // row's text is selected as the drag starts in the window.
                userSelect: 'none',
                WebkitUserSelect: 'none',
                transition: 'background .1s',
                background: selected ? 'var(--hover)' : 'transparent',
                border: selected ? '1px solid var(--accent)' : '1px solid transparent',
              }}
              onClick={() => setSelectedName(selected ? null : variable.name)}
              onDragStart={(event) => {
                event.dataTransfer.setData(DRAG_VARIABLE, JSON.stringify({ name: variable.name, type: variable.type }));
                event.dataTransfer.effectAllowed = 'copy';
              }}
            >
              <span style={{ ...kit.ellipsis, flex: 1 }}>{variable.name}</span>
              <span style={{ fontSize: 10, background: 'var(--surface)', padding: '1px 4px', borderRadius: 3 }}>
                {variable.type}
              </span>
              <span style={{ fontSize: 10, textAlign: 'right', minWidth: 30 }}>{String(variable.value)}</span>
            </div>
          );
        })}
        {connected && variables.length > 0 && (
          <button
            disabled={selectedName === null}
            style={{
              width: '100%',
              marginTop: 6,
              padding: '5px 0',
              borderRadius: 4,
              fontSize: 12,
              ...(selectedName === null
                ? { background: 'var(--surface)', color: 'var(--text-muted)', opacity: 0.5 }
                : { background: 'var(--accent)', color: '#000' }),
            }}
            onClick={addAsTag}
          >
            + Add as Tag
          </button>
        )}
      </div>
    </>
  );
}

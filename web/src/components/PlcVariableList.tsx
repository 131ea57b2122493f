import { useCallback, useState } from 'react';
import { makeTag } from '../model/tags';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import * as kit from './panelStyles';
import { PlcVariableRow, VARIABLE_ROW_PITCH } from './PlcVariableRow';
import { selectVariableNames } from './selectors';
import { useRowWindow } from './useRowWindow';

// The list scrolls within this many rows, and draws only the rows in view.
const VISIBLE_ROWS = 12;

const selectConnected = (state: DesignerStore) => state.plcConnected;

/**
 * The PLC bridge's live variables, with the choice of one to add as a tag.
 * The list follows only the names in their order; each row follows its own
 * variable, so a frame of new values redraws the changed rows in view and
 * nothing else of the panel.
 */
export function PlcVariableList() {
  const names = useDesignerStore(selectVariableNames);
  const connected = useDesignerStore(selectConnected);
  const [selectedName, setSelectedName] = useState<string | null>(null);
  const toggle = useCallback((name: string) => setSelectedName((current) => (current === name ? null : name)), []);
  const { viewport, onScroll, rows } = useRowWindow<HTMLDivElement>(names.length, VARIABLE_ROW_PITCH);

  function addAsTag() {
    const { plcVariables, plcIp, addTag } = useDesignerStore.getState();
    const variable = plcVariables.find((entry) => entry.name === selectedName);
    if (variable === undefined) return;
    addTag(makeTag(variable, plcIp));
    setSelectedName(null);
  }

  const positions: number[] = [];
  for (let position = rows.first; position < rows.end; position++) positions.push(position);
  return (
    <>
      <div style={kit.listHeader}>Variables ({names.length})</div>
      <div style={kit.listBody}>
        {names.length === 0 && (
          <div style={kit.emptyNote}>{connected ? 'Waiting for data...' : 'Connect to a PLC to browse variables'}</div>
        )}
        <div ref={viewport} onScroll={onScroll} style={{ maxHeight: VISIBLE_ROWS * VARIABLE_ROW_PITCH, overflowY: 'auto' }}>
          <div style={{ position: 'relative', height: names.length * VARIABLE_ROW_PITCH }}>
            {positions.map((position) => (
              <PlcVariableRow key={position} position={position} selected={names[position] === selectedName} onToggle={toggle} />
            ))}
          </div>
        </div>
        {connected && names.length > 0 && (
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

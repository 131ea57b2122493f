import { useCallback, useId, useState, type KeyboardEvent } from 'react';
import { isActivationKey, positionAfterKey } from '../model/keyboard';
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

/** Scrolls the list's viewport by the least that shows the whole row at `position`. */
function revealRow(viewport: HTMLElement, position: number) {
  const top = position * VARIABLE_ROW_PITCH;
  if (top < viewport.scrollTop) viewport.scrollTop = top;
  else if (top + VARIABLE_ROW_PITCH > viewport.scrollTop + viewport.clientHeight)
    viewport.scrollTop = top + VARIABLE_ROW_PITCH - viewport.clientHeight;
}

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
  // The row the keyboard is on, by name as the selection is; the list is one
  // stop of the Tab key and the arrow keys go from row to row in it.
  const [activeName, setActiveName] = useState<string | null>(null);
  const toggle = useCallback((name: string) => {
    setActiveName(name);
    setSelectedName((current) => (current === name ? null : name));
  }, []);
  const { viewport, onScroll, rows } = useRowWindow<HTMLDivElement>(names.length, VARIABLE_ROW_PITCH);
  const rowIdPrefix = useId();
  const activePosition = activeName === null ? -1 : names.indexOf(activeName);

  function addAsTag(name = selectedName) {
    const { plcVariables, plcIp, addTag } = useDesignerStore.getState();
    const variable = plcVariables.find((entry) => entry.name === name);
    if (variable === undefined) return;
    addTag(makeTag(variable, plcIp));
    setSelectedName(null);
  }

  // Space selects the row the keyboard is on, or deselects it, as a click
  // does; Enter adds its variable as a tag at once.
  function keyDown(event: KeyboardEvent<HTMLDivElement>) {
    if (activeName !== null && activePosition >= 0 && isActivationKey(event)) {
      event.preventDefault();
      if (event.key === 'Enter') addAsTag(activeName);
      else toggle(activeName);
      return;
    }
    const next = positionAfterKey(event.key, activePosition, names.length, 'vertical');
    if (next === null) return;
    event.preventDefault();
    setActiveName(names[next]);
    revealRow(event.currentTarget, next);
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
        <div
          ref={viewport}
          className="plc-variable-list"
          role="listbox"
          aria-label="Variables"
          tabIndex={names.length > 0 ? 0 : -1}
          aria-activedescendant={
            activePosition >= rows.first && activePosition < rows.end ? `${rowIdPrefix}${activePosition}` : undefined
          }
          onScroll={onScroll}
          onFocus={(event) => {
            if (event.target === event.currentTarget && activePosition < 0 && names.length > 0)
              setActiveName(selectedName ?? names[0]);
          }}
          onKeyDown={keyDown}
          style={{ maxHeight: VISIBLE_ROWS * VARIABLE_ROW_PITCH, overflowY: 'auto' }}
        >
          <div style={{ position: 'relative', height: names.length * VARIABLE_ROW_PITCH }}>
            {positions.map((position) => (
              <PlcVariableRow
                key={position}
                id={`${rowIdPrefix}${position}`}
                position={position}
                selected={names[position] === selectedName}
                active={position === activePosition}
                onToggle={toggle}
              />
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
            onClick={() => addAsTag()}
          >
            + Add as Tag
          </button>
        )}
      </div>
    </>
  );
}

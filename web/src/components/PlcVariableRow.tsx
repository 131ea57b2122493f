import { memo, useCallback, type CSSProperties } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { DRAG_VARIABLE } from '../model/palette';
import { formatLiveValue } from '../model/values';
import { useDesignerStore, type DesignerStore } from '../store';
import * as kit from './panelStyles';

/** Rows stand this many pixels apart: a row of fixed height and its bottom margin, so a list can be windowed. */
export const VARIABLE_ROW_PITCH = 26;
const ROW_HEIGHT = 24;

const rowStyle: CSSProperties = {
  position: 'absolute',
  left: 0,
  right: 0,
  height: ROW_HEIGHT,
  boxSizing: 'border-box',
  display: 'flex',
  alignItems: 'center',
  gap: 6,
  padding: '0 6px',
  borderRadius: 4,
  cursor: 'grab',
  // WebKit knows only the prefixed property: without it the row's text is
  // selected as the drag starts in the window.
  userSelect: 'none',
  WebkitUserSelect: 'none',
  transition: 'background .1s',
  // A new value lays out and paints this row alone, not the list around it.
  contain: 'strict',
};

// The name gives way to the type and the value, down to nothing but its
// ellipsis: a flex item would otherwise keep its whole text's width and push
// the value out of the row.
const nameStyle: CSSProperties = { ...kit.ellipsis, flex: 1, minWidth: 0 };
const typeStyle: CSSProperties = {
  fontSize: 10,
  background: 'var(--surface)',
  padding: '1px 4px',
  borderRadius: 3,
  flexShrink: 0,
};
const valueStyle: CSSProperties = {
  fontSize: 10,
  textAlign: 'right',
  minWidth: 30,
  flexShrink: 0,
  whiteSpace: 'nowrap',
};

interface PlcVariableRowProps {
  id: string;
  position: number;
  selected: boolean;
  /** The row the keyboard is on in the list. */
  active: boolean;
  onToggle(name: string): void;
}

/**
 * One variable of the list, at its place. It follows its own entry of the
 * variable list by name, type and the value as written, so a frame redraws
 * only the rows whose shown text changed.
 */
function PlcVariableRowFrame({ id, position, selected, active, onToggle }: PlcVariableRowProps) {
  const selectEntry = useCallback(
    (state: DesignerStore) => {
      const entry = state.plcVariables[position];
      return entry && { name: entry.name, type: entry.type, shown: formatLiveValue(entry.value) };
    },
    [position],
  );
  const variable = useDesignerStore(useShallow(selectEntry));
  if (variable === undefined) return null;
  return (
    <div
      id={id}
      className={active ? 'plc-variable-row active' : 'plc-variable-row'}
      role="option"
      aria-selected={selected}
      draggable
      title={variable.name}
      style={{
        ...rowStyle,
        top: position * VARIABLE_ROW_PITCH,
        background: selected ? 'var(--hover)' : 'transparent',
        border: selected ? '1px solid var(--accent)' : '1px solid transparent',
      }}
      onClick={() => onToggle(variable.name)}
      onDragStart={(event) => {
        event.dataTransfer.setData(DRAG_VARIABLE, JSON.stringify({ name: variable.name, type: variable.type }));
        event.dataTransfer.effectAllowed = 'copy';
      }}
    >
      <span style={nameStyle}>{variable.name}</span>
      <span style={typeStyle}>{variable.type}</span>
      <span style={valueStyle}>{variable.shown}</span>
    </div>
  );
}

export const PlcVariableRow = memo(PlcVariableRowFrame);

import { useLayoutEffect, useRef } from 'react';
import { bindingOfTypedName } from '../model/bindingDrop';
import { PLC_DATA_TYPES, typeTitle, wholeNumberText } from '../model/properties';
import { useDesignerStore } from '../store';
import type { HmiWidget } from '../model/types';
import { NumberField, ROW_WITH_NUMBER_FIELD } from './NumberField';
import { COLOR_PICKER, SHRINKING_FIELD, PAIRED_LABEL, PropertyGroup, PropertyRow } from './PropertyGroup';

const RANGE_TYPES = new Set(['gauge', 'slider', 'chart']);
const ROLE_OPTIONS = [
  { value: 'none', text: 'None' },
  { value: 'operator', text: 'Operator+' },
  { value: 'supervisor', text: 'Supervisor' },
];
const KNOWN_DATA_TYPES = new Set<string>(['', ...PLC_DATA_TYPES]);

type NumberKey = 'x' | 'y' | 'width' | 'height' | 'min' | 'max' | 'fontSize';
// How a save's notice names a field whose text gives no value: as its row does.
const NUMBER_FIELD_NAMES: Record<NumberKey, string> = {
  x: 'X',
  y: 'Y',
  width: 'Width',
  height: 'Height',
  min: 'Min',
  max: 'Max',
  fontSize: 'Font Size',
};

/**
 * The data type select. A type outside the list (one that a drag binding
 * copied from the PLC bridge) shows no option chosen, where a plain
 * controlled select would show the first.
 */
function DataTypeSelect({ widget }: { widget: HmiWidget }) {
  const select = useRef<HTMLSelectElement>(null);
  const value = widget.dataType ?? '';
  useLayoutEffect(() => {
    if (select.current && !KNOWN_DATA_TYPES.has(value)) select.current.selectedIndex = -1;
  });
  function choose(chosen: string) {
    const { updateWidget } = useDesignerStore.getState();
    // "Auto (DINT)" takes the key away, so the exported page falls back to DINT.
    updateWidget(widget.id, { dataType: chosen === '' ? undefined : chosen });
  }
  return (
    <select
      ref={select}
      className="prop-input"
      aria-label="Data Type"
      title="PLC type used for writes in the exported runtime"
      value={KNOWN_DATA_TYPES.has(value) ? value : ''}
      onChange={(event) => choose(event.target.value)}
    >
      <option value="">Auto (DINT)</option>
      {PLC_DATA_TYPES.map((type) => (
        <option key={type} value={type}>
          {type}
        </option>
      ))}
    </select>
  );
}

/** Binds the widget to the name typed, with the type of the PLC's variable of that name where it has one. */
function bindTypedName(widget: HmiWidget, name: string) {
  const { plcVariables, updateWidget } = useDesignerStore.getState();
  updateWidget(widget.id, bindingOfTypedName(widget, name, plcVariables));
}

export function WidgetProperties({ widget }: { widget: HmiWidget }) {
  const { updateWidget, bringToFront, sendToBack, deleteWidget } = useDesignerStore.getState();
  const id = widget.id;
  const numberField = (key: NumberKey, format?: (value: number) => string) => (
    <NumberField
      label={key}
      name={NUMBER_FIELD_NAMES[key]}
      value={widget[key]}
      format={format}
      onValue={(value) => updateWidget(id, { [key]: value })}
    />
  );
  return (
    <>
      <div className="sidebar-header">Widget Properties</div>
      <PropertyGroup title="Identity">
        <PropertyRow label="Type">
          <span style={{ fontSize: 12 }}>{typeTitle(widget.type)}</span>
        </PropertyRow>
        <PropertyRow label="Label">
          <input
            className="prop-input"
            aria-label="Label"
            value={widget.label}
            onChange={(event) => updateWidget(id, { label: event.target.value })}
          />
        </PropertyRow>
      </PropertyGroup>
      <PropertyGroup title="Position & Size">
        <PropertyRow label="X" style={ROW_WITH_NUMBER_FIELD}>
          {numberField('x', wholeNumberText)}
          <span className="prop-label" style={PAIRED_LABEL}>
            Y
          </span>
          {numberField('y', wholeNumberText)}
        </PropertyRow>
        <PropertyRow label="Width" style={ROW_WITH_NUMBER_FIELD}>
          {numberField('width', wholeNumberText)}
          <span className="prop-label" style={PAIRED_LABEL}>
            Height
          </span>
          {numberField('height', wholeNumberText)}
        </PropertyRow>
      </PropertyGroup>
      <PropertyGroup title="Data Binding">
        <PropertyRow label="Variable">
          <input
            className="prop-input"
            placeholder="e.g. motor_speed"
            value={widget.variableName}
            onChange={(event) => bindTypedName(widget, event.target.value)}
          />
        </PropertyRow>
        <PropertyRow label="Data Type">
          <DataTypeSelect widget={widget} />
        </PropertyRow>
        <PropertyRow label="Role">
          <select
            className="prop-input"
            aria-label="Role"
            value={widget.requiredRole || 'none'}
            onChange={(event) => updateWidget(id, { requiredRole: event.target.value as HmiWidget['requiredRole'] })}
          >
            {ROLE_OPTIONS.map((option) => (
              <option key={option.value} value={option.value}>
                {option.text}
              </option>
            ))}
          </select>
        </PropertyRow>
        {RANGE_TYPES.has(widget.type) && (
          <PropertyRow label="Min" style={ROW_WITH_NUMBER_FIELD}>
            {numberField('min')}
            <span className="prop-label" style={PAIRED_LABEL}>
              Max
            </span>
            {numberField('max')}
          </PropertyRow>
        )}
      </PropertyGroup>
      <PropertyGroup title="Style">
        <PropertyRow label="Color">
          <input
            className="prop-color"
            aria-label="Color picker"
            style={COLOR_PICKER}
            type="color"
            value={widget.color}
            onChange={(event) => updateWidget(id, { color: event.target.value })}
          />
          <input
            className="prop-input"
            aria-label="color"
            style={SHRINKING_FIELD}
            value={widget.color}
            onChange={(event) => updateWidget(id, { color: event.target.value })}
          />
        </PropertyRow>
        <PropertyRow label="Font Size" style={ROW_WITH_NUMBER_FIELD}>
          {numberField('fontSize')}
        </PropertyRow>
      </PropertyGroup>
      <PropertyGroup title="Layer">
        <div style={{ display: 'flex', gap: 6 }}>
          <button className="prop-btn" style={{ flex: 1 }} onClick={() => bringToFront(id)}>
            Bring to Front
          </button>
          <button className="prop-btn" style={{ flex: 1 }} onClick={() => sendToBack(id)}>
            Send to Back
          </button>
        </div>
      </PropertyGroup>
      <PropertyGroup>
        <button className="prop-btn danger" style={{ width: '100%' }} onClick={() => deleteWidget(id)}>
          Delete Widget
        </button>
      </PropertyGroup>
    </>
  );
}

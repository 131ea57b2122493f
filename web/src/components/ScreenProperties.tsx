import { useState } from 'react';
import { portRule } from '../model/properties';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import { NumberField, ROW_WITH_NUMBER_FIELD } from './NumberField';
import { COLOR_PICKER, SHRINKING_FIELD, PropertyGroup, PropertyRow } from './PropertyGroup';
import { selectActiveScreen } from './selectors';

const selectRpi5Ip = (state: DesignerStore) => state.rpi5Ip;
const selectRpi5Port = (state: DesignerStore) => state.rpi5Port;
const selectKioskMode = (state: DesignerStore) => state.kioskMode;
const selectWidgetCount = (state: DesignerStore) => state.screens[state.activeScreenIndex]?.widgets.length ?? 0;

const FULL_WIDTH_BUTTON = { width: '100%', marginTop: 4 } as const;

interface ScreenPropertiesProps {
  esp32Address: string;
  onEsp32AddressChange(address: string): void;
}

// The deploy actions report their own outcome; a failure they pass on has
// been shown already and is dropped here.
function ignoreFailure(deploy: Promise<void>) {
  deploy.catch(() => undefined);
}

export function ScreenProperties({ esp32Address, onEsp32AddressChange }: ScreenPropertiesProps) {
  const screen = useDesignerStore(selectActiveScreen)!;
  const rpi5Ip = useDesignerStore(selectRpi5Ip);
  const rpi5Port = useDesignerStore(selectRpi5Port);
  const kioskMode = useDesignerStore(selectKioskMode);
  const widgetCount = useDesignerStore(selectWidgetCount);
  // While the port field holds text it refuses, a deploy would go to a port
  // the user did not mean, so the button waits for the field to be mended.
  const [portMisfit, setPortMisfit] = useState<string | null>(null);
  const { updateScreen, setRpi5Ip, setRpi5Port, setKioskMode, deployToRpi5, deployToEsp32 } =
    useDesignerStore.getState();
  return (
    <>
      <div className="sidebar-header">Screen Properties</div>
      <PropertyGroup title="General">
        <PropertyRow label="Name">
          <input
            className="prop-input"
            aria-label="Name"
            value={screen.name}
            onChange={(event) => updateScreen(screen.id, { name: event.target.value })}
          />
        </PropertyRow>
        <PropertyRow label="Background">
          <input
            className="prop-color"
            aria-label="Background picker"
            style={COLOR_PICKER}
            type="color"
            value={screen.backgroundColor}
            onChange={(event) => updateScreen(screen.id, { backgroundColor: event.target.value })}
          />
          <input
            className="prop-input"
            aria-label="background"
            style={SHRINKING_FIELD}
            value={screen.backgroundColor}
            onChange={(event) => updateScreen(screen.id, { backgroundColor: event.target.value })}
          />
        </PropertyRow>
      </PropertyGroup>
      <PropertyGroup title="Deploy">
        <PropertyRow label="RPi5 IP">
          <input
            className="prop-input"
            placeholder="192.168.1.50"
            value={rpi5Ip}
            onChange={(event) => setRpi5Ip(event.target.value)}
          />
        </PropertyRow>
        <PropertyRow label="Port" style={ROW_WITH_NUMBER_FIELD}>
          <NumberField
            label="port"
            name="Port"
            value={rpi5Port}
            rule={portRule}
            onValue={setRpi5Port}
            onMisfit={setPortMisfit}
          />
        </PropertyRow>
        <button
          className="prop-btn"
          style={FULL_WIDTH_BUTTON}
          disabled={rpi5Ip === '' || portMisfit !== null}
          onClick={() => ignoreFailure(deployToRpi5())}
        >
          Deploy to RPi5
        </button>
        <PropertyRow label="ESP32 IP" style={{ marginTop: 8 }}>
          <input
            className="prop-input"
            placeholder="192.168.1.120"
            value={esp32Address}
            onChange={(event) => onEsp32AddressChange(event.target.value)}
          />
        </PropertyRow>
        <button
          className="prop-btn"
          style={FULL_WIDTH_BUTTON}
          disabled={esp32Address === ''}
          onClick={() => ignoreFailure(deployToEsp32(esp32Address))}
        >
          Deploy to ESP32
        </button>
      </PropertyGroup>
      <PropertyGroup title="Export">
        <label
          style={{
            display: 'flex',
            alignItems: 'center',
            gap: 8,
            minHeight: 24,
            fontSize: 12,
            color: 'var(--text-muted)',
            cursor: 'pointer',
          }}
        >
          <input type="checkbox" checked={kioskMode} onChange={(event) => setKioskMode(event.target.checked)} />
          Kiosk Mode
        </label>
      </PropertyGroup>
      <PropertyGroup title="Statistics">
        <div style={{ fontSize: 12, color: 'var(--text-muted)' }}>Widgets: {widgetCount}</div>
      </PropertyGroup>
    </>
  );
}

import { useEffect, useState } from 'react';
import { DEFAULT_LOGOUT_MINUTES, logoutMinutesRule } from '../model/autoLogout';
import { generateSalt, isPin, stretchPin } from '../model/pinHash';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import type { AccessConfig } from '../model/types';
import { NumberField, ROW_WITH_NUMBER_FIELD } from './NumberField';
import * as kit from './panelStyles';
import { PinSection } from './PinSection';

type Role = 'operator' | 'supervisor';

const selectAccessConfig = (state: DesignerStore) => state.accessConfig;

/**
 * The settings after one role's PIN is set: the current salt is kept, so the
 * other role's hash stays valid; only a project without a salt gets a new one.
 */
function withPin(current: AccessConfig | null, role: Role, pin: string, minutes: number): AccessConfig {
  const salt = current && current.salt !== '' ? current.salt : generateSalt();
  const hash = stretchPin(salt, pin);
  return {
    operatorPinHash: role === 'operator' ? hash : (current?.operatorPinHash ?? ''),
    supervisorPinHash: role === 'supervisor' ? hash : (current?.supervisorPinHash ?? ''),
    salt,
    autoLogoutMinutes: minutes,
  };
}

/** The operator and supervisor PINs, stored as salted, stretched hashes, and the automatic logout. */
export function AccessControlPanel() {
  const accessConfig = useDesignerStore(selectAccessConfig);
  const [pins, setPins] = useState<Record<Role, string>>({ operator: '', supervisor: '' });
  const [busyRole, setBusyRole] = useState<Role | null>(null);
  const storedMinutes = accessConfig?.autoLogoutMinutes ?? DEFAULT_LOGOUT_MINUTES;
  const [minutes, setMinutes] = useState(storedMinutes);

  // An opened project brings its own minutes (and salt) into the field.
  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- an opened project replaces what was typed
    setMinutes(storedMinutes);
  }, [accessConfig?.salt, storedMinutes]);

  function setPin(role: Role) {
    const pin = pins[role];
    if (!isPin(pin)) return;
    setBusyRole(role);
    try {
      const { accessConfig: current, setAccessConfig } = useDesignerStore.getState();
      setAccessConfig(withPin(current, role, pin, minutes));
      setPins((typed) => ({ ...typed, [role]: '' }));
    } finally {
      setBusyRole(null);
    }
  }

  function changeMinutes(read: number) {
    setMinutes(read);
    const { accessConfig: current, setAccessConfig } = useDesignerStore.getState();
    if (current) setAccessConfig({ ...current, autoLogoutMinutes: read });
  }

  const pinSection = (role: Role, title: string, hash: string | undefined) => (
    <PinSection
      title={title}
      pin={pins[role]}
      busy={busyRole === role}
      pinIsSet={!!hash}
      onPinChange={(pin) => setPins((typed) => ({ ...typed, [role]: pin }))}
      onSet={() => setPin(role)}
    />
  );

  return (
    <div style={kit.panel}>
      {pinSection('operator', 'Operator PIN', accessConfig?.operatorPinHash)}
      {pinSection('supervisor', 'Supervisor PIN', accessConfig?.supervisorPinHash)}
      <div style={kit.section}>
        <div style={kit.sectionTitle}>Auto-Logout</div>
        <div style={{ display: 'flex', alignItems: 'center', gap: 6, ...ROW_WITH_NUMBER_FIELD }}>
          <span style={{ fontSize: 11, minWidth: 72 }}>Timeout</span>
          <NumberField
            label="Auto-logout minutes"
            className=""
            style={{ ...kit.darkField, width: 60, textAlign: 'right' }}
            value={minutes}
            rule={logoutMinutesRule}
            onValue={changeMinutes}
          />
          <span style={{ fontSize: 11, color: 'var(--text-muted)' }}>min</span>
        </div>
      </div>
      <div style={{ fontSize: 11, color: 'var(--text-muted)', padding: '8px 12px', lineHeight: 1.5 }}>
        Set per-widget role in the Properties panel when a widget is selected.
      </div>
    </div>
  );
}

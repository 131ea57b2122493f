import type { KeyboardEvent } from 'react';
import { isActivationKey } from '../model/keyboard';

/**
 * A key-down handler that works `activate` with Enter or Space, as a
 * button does, for a control drawn as another element. Keys typed in a
 * field inside the control stay the field's.
 */
export function onActivationKey(activate: () => void) {
  return (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget || !isActivationKey(event)) return;
    event.preventDefault();
    activate();
  };
}

import { NO_ADDRESS_MESSAGE, notAnAddressMessage } from './messages';
import { liveValuesUrl } from './variableList';

// A scheme, a path, a user, a query or a blank in the typed address would
// make the two bridge addresses point somewhere else than the user meant
// ("http://host" becomes the host "http"), or nowhere.
const HOST_AND_PORT = /^[^\s/\\?#@]+$/;

function makesUrl(address: string): boolean {
  try {
    new URL(liveValuesUrl(address));
    return true;
  } catch {
    return false;
  }
}

/**
 * Why the designer cannot connect to a typed PLC address, or null when it is
 * a host or host:port that the bridge's addresses can be made of.
 */
export function addressRefusal(address: string): string | null {
  if (address === '') return NO_ADDRESS_MESSAGE;
  if (!HOST_AND_PORT.test(address) || !makesUrl(address)) return notAnAddressMessage(address);
  return null;
}

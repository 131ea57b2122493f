export const cannotConnectMessage = (address: string) => `Cannot connect to ${address}`;
export const connectTimeoutMessage = (address: string) => `Cannot connect to ${address} (timeout)`;
export const noAnswerMessage = (address: string) => `Cannot connect to ${address} (no answer; retrying)`;
export const notAnAddressMessage = (address: string) => `Cannot connect to ${address} (not a host or host:port)`;
export const NO_ADDRESS_MESSAGE = 'Cannot connect: the PLC address is empty';

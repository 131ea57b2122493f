export const cannotConnectMessage = (address: string) => `Cannot connect to ${address}`;
export const connectTimeoutMessage = (address: string) => `Cannot connect to ${address} (timeout)`;

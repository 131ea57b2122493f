import { wholeNumberFrom } from './numberField';

export const DEFAULT_LOGOUT_MINUTES = 5;

/** The logout field takes whole minutes from 1 to 120 and says so for anything else. */
export const logoutMinutesRule = wholeNumberFrom(1, 120);

export const DEFAULT_LOGOUT_MINUTES = 5;
const MAX_LOGOUT_MINUTES = 120;

/**
 * The minutes a logout field's text gives, read as the leading decimal digits
 * ("15abc" is 15), capped at 120; null for a text that is no number or below 1,
 * which the panel ignores.
 */
export function logoutMinutesOfText(text: string): number | null {
  const minutes = Number.parseInt(text, 10);
  if (Number.isNaN(minutes) || minutes < 1) return null;
  return Math.min(MAX_LOGOUT_MINUTES, minutes);
}

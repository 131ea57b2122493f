/**
 * Makes the ids of screens, widgets, tags and alarm rules: up to 8 base-36
 * characters of an ordinary random number. Uniqueness is not checked; the
 * chance of two equal ids in one project is negligible.
 */
export function generateId(): string {
  return Math.random().toString(36).slice(2, 10);
}

/**
 * A failure as the user reads it: the shell's or a command's error text
 * unchanged, a script error as its kind, ": " and its message.
 */
export function failureText(failure: unknown): string {
  if (failure instanceof Error) return `${failure.name}: ${failure.message}`;
  return String(failure);
}

/** The last part of a path, after its last slash or backslash: empty for a path that ends in one. */
export function baseNameOf(path: string): string {
  return path.split(/[\\/]/).pop() ?? '';
}

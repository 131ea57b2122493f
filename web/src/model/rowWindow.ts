/** The rows a windowed list draws: positions `first` up to, not including, `end`. */
export interface RowWindow {
  first: number;
  end: number;
}

/**
 * The rows of a list of `count` rows, each `pitch` pixels apart, that lie in
 * a view `viewHeight` pixels high scrolled `scrollTop` pixels down, with
 * `spare` more rows on each side, so that a short scroll finds its rows
 * already drawn while the next window is being worked out.
 */
export function rowsInView(
  count: number,
  pitch: number,
  scrollTop: number,
  viewHeight: number,
  spare: number,
): RowWindow {
  const firstSeen = Math.floor(Math.max(0, scrollTop) / pitch);
  const endSeen = Math.ceil((Math.max(0, scrollTop) + Math.max(0, viewHeight)) / pitch);
  const first = Math.min(count, Math.max(0, firstSeen - spare));
  return { first, end: Math.min(count, Math.max(first, endSeen + spare)) };
}

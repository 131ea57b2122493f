/**
 * Scrolls `container` along one axis by the least amount that shows the
 * whole of `element` (or its start, when it is larger than the view), and
 * nothing else: the browser's own scrollIntoView would scroll every
 * ancestor, the window's layout included.
 */
export function revealWithin(container: HTMLElement, element: HTMLElement, axis: 'x' | 'y'): void {
  const view = container.getBoundingClientRect();
  const box = element.getBoundingClientRect();
  const [viewStart, viewEnd, start, end] =
    axis === 'x' ? [view.left, view.right, box.left, box.right] : [view.top, view.bottom, box.top, box.bottom];
  const shift =
    start < viewStart || end - start > viewEnd - viewStart ? start - viewStart : end > viewEnd ? end - viewEnd : 0;
  if (shift === 0) return;
  if (axis === 'x') container.scrollLeft += shift;
  else container.scrollTop += shift;
}

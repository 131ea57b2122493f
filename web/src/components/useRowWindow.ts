import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { rowsInView } from '../model/rowWindow';

// Rows drawn beyond each edge of the view, so a short scroll finds them there.
const SPARE_ROWS = 4;

/**
 * The rows of a list of `count` rows, `pitch` pixels apart, that its scrolling
 * viewport shows: give the viewport the returned ref and scroll handler. The
 * viewport is measured before the first paint and again whenever it changes
 * size.
 */
export function useRowWindow<Viewport extends HTMLElement>(count: number, pitch: number) {
  const viewport = useRef<Viewport>(null);
  const [view, setView] = useState({ scrollTop: 0, height: 0 });
  const measure = useCallback(() => {
    const element = viewport.current;
    if (element === null) return;
    const { scrollTop, clientHeight: height } = element;
    setView((current) =>
      current.scrollTop === scrollTop && current.height === height ? current : { scrollTop, height },
    );
  }, []);
  useLayoutEffect(() => {
    const element = viewport.current;
    if (element === null) return;
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [measure]);
  return { viewport, onScroll: measure, rows: rowsInView(count, pitch, view.scrollTop, view.height, SPARE_ROWS) };
}

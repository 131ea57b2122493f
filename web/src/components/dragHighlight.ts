import { useEffect, useRef, useState } from 'react';

/**
 * Whether a drag is over the canvas's drop zone. A drag moving from the zone
 * onto a widget leaves the zone, and a widget keeps its own leave events to
 * itself, so the zone counts the enters and leaves of itself and of
 * everything inside it on their way down (the capture handlers): the drag is
 * over the zone until every element it entered has been left. A drop or the
 * end of the drag anywhere in the page clears the highlight as well.
 */
export function useDragHighlight() {
  const [dragOver, setDragOver] = useState(false);
  const entered = useRef(0);
  useEffect(() => {
    function ended() {
      entered.current = 0;
      setDragOver(false);
    }
    window.addEventListener('dragend', ended, true);
    window.addEventListener('drop', ended, true);
    return () => {
      window.removeEventListener('dragend', ended, true);
      window.removeEventListener('drop', ended, true);
    };
  }, []);
  const captureHandlers = {
    onDragEnterCapture() {
      entered.current += 1;
    },
    onDragLeaveCapture() {
      entered.current = Math.max(0, entered.current - 1);
      if (entered.current === 0) setDragOver(false);
    },
  };
  return [dragOver, setDragOver, captureHandlers] as const;
}

import type { PlcVariable } from '../model/types';
import type { DisplayFrame } from './displayFrame';
import { mergePlcVariables } from './mergeVariables';

/**
 * The records of the frames received since the display last drew, merged as
 * the variable list merges them (the newest record of each name at the
 * place of its first, an unknown type keeping the earlier one), written into
 * the store once before the next display frame: a bridge sending faster
 * than the screen draws costs one store change and one redraw per drawn
 * frame.
 */
export function createFrameCoalescer(displayFrame: DisplayFrame, write: (records: PlcVariable[]) => void) {
  let pending: PlcVariable[] = [];
  let scheduled = false;

  function flush(): void {
    scheduled = false;
    if (pending.length === 0) return;
    const records = pending;
    pending = [];
    write(records);
  }

  return {
    add(records: readonly PlcVariable[]): void {
      pending = mergePlcVariables(pending, records);
      if (scheduled) return;
      scheduled = true;
      displayFrame(flush);
    },
    /** Forgets what has not been written yet. */
    drop(): void {
      pending = [];
    },
  };
}

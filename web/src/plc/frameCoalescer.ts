import type { DecodedVariable } from './decodeVarUpdate';
import type { DisplayFrame } from './displayFrame';
import { UNKNOWN_TYPE } from './typeNames';

/**
 * The records of the frames received since the display last drew, the newest
 * record of each name at the place of its first, merged into the store once
 * before the next display frame: a bridge sending faster than the screen
 * draws costs one store change and one redraw per drawn frame. A record of
 * an unknown type keeps the type of the record it replaces, as merging the
 * frames one by one would.
 */
export function createFrameCoalescer(displayFrame: DisplayFrame, write: (records: DecodedVariable[]) => void) {
  let pending = new Map<string, DecodedVariable>();
  let scheduled = false;

  function flush(): void {
    scheduled = false;
    if (pending.size === 0) return;
    const records = [...pending.values()];
    pending = new Map();
    write(records);
  }

  return {
    add(records: DecodedVariable[]): void {
      for (const record of records) {
        const earlier = pending.get(record.name);
        pending.set(record.name, earlier && record.type === UNKNOWN_TYPE ? { ...record, type: earlier.type } : record);
      }
      if (scheduled) return;
      scheduled = true;
      displayFrame(flush);
    },
    /** Forgets what has not been written yet. */
    drop(): void {
      pending = new Map();
    },
  };
}

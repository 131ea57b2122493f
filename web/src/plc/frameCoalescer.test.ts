import { describe, expect, it } from 'vitest';
import type { PlcVariable } from '../model/types';
import type { DecodedVariable } from './decodeVarUpdate';
import { liveValueWait } from './displayFrame';
import { createFrameCoalescer } from './frameCoalescer';
import { mergePlcVariables } from './mergeVariables';

const KNOWN: PlcVariable[] = [
  { name: 'Speed', type: 'REAL', value: 1.5 },
  { name: 'Level', type: 'DINT', value: 40 },
];

/** A coalescer whose display frames come when the test draws one. */
function coalescing() {
  const requested: Array<() => void> = [];
  const written: PlcVariable[][] = [];
  const coalescer = createFrameCoalescer(
    (callback) => requested.push(callback),
    (records) => written.push(records),
  );
  const draw = () => requested.splice(0).forEach((callback) => callback());
  return { coalescer, requested, written, draw };
}

describe('createFrameCoalescer', () => {
  it.each<[string, DecodedVariable[][]]>([
    ['one frame', [[{ name: 'Speed', type: 'REAL', value: 2 }]]],
    [
      'a name in several frames keeps its first place and takes its newest value',
      [
        [
          { name: 'New', type: 'WORD', value: 1 },
          { name: 'Speed', type: 'REAL', value: 2 },
        ],
        [
          { name: 'Other', type: 'DINT', value: 5 },
          { name: 'New', type: 'WORD', value: 3 },
        ],
        [{ name: 'Speed', type: 'REAL', value: 4 }],
      ],
    ],
    [
      'an unknown type after a known one keeps the known type, also for a name not listed yet',
      [
        [
          { name: 'Fresh', type: 'INT', value: 1 },
          { name: 'Level', type: 'INT', value: 2 },
        ],
        [
          { name: 'Fresh', type: 'UNKNOWN', value: 7 },
          { name: 'Level', type: 'UNKNOWN', value: 8 },
        ],
      ],
    ],
    [
      'a name first seen with an unknown type',
      [[{ name: 'Odd', type: 'UNKNOWN', value: 1 }], [{ name: 'Odd', type: 'UNKNOWN', value: 2 }]],
    ],
  ])('%s: one write before the frame is drawn, as merging each frame in turn', (_case, frames) => {
    const { coalescer, requested, written, draw } = coalescing();
    for (const frame of frames) coalescer.add(frame);
    expect(written).toEqual([]);
    expect(requested).toHaveLength(1);
    draw();
    expect(written).toHaveLength(1);
    const oneByOne = frames.reduce((list, frame) => mergePlcVariables(list, frame), KNOWN);
    expect(mergePlcVariables(KNOWN, written[0])).toEqual(oneByOne);
  });

  it('asks for a frame again once one was drawn, and writes nothing dropped', () => {
    const { coalescer, requested, written, draw } = coalescing();
    coalescer.add([{ name: 'Speed', type: 'REAL', value: 2 }]);
    draw();
    coalescer.add([{ name: 'Speed', type: 'REAL', value: 3 }]);
    expect(requested).toHaveLength(1);
    coalescer.drop();
    draw();
    expect(written).toEqual([[{ name: 'Speed', type: 'REAL', value: 2 }]]);
    coalescer.add([{ name: 'Level', type: 'DINT', value: 9 }]);
    draw();
    expect(written.at(-1)).toEqual([{ name: 'Level', type: 'DINT', value: 9 }]);
  });
});

describe('liveValueWait', () => {
  it.each<[string, number, number, number, number, number]>([
    ['no input for long, no rest: drawn at the next frame', 5000, 1000, 4990, 0, 0],
    ['input just now: waits for the pause', 5000, 4990, 4980, 0, 140],
    ['input ended the pause ago: drawn at once', 5000, 4850, 4900, 0, 0],
    ['input keeps coming: waits no longer than the longest wait', 5000, 4999, 4050, 0, 50],
    ['waited the longest already', 5000, 4999, 3000, 0, 0],
    ['resting after the last draw', 5000, 1000, 4990, 5300, 300],
    ['resting longer than the longest wait', 5000, 1000, 4500, 6000, 500],
    ['input pausing after the rest is over', 5000, 4980, 4990, 5010, 130],
  ])('%s', (_case, now, lastInputAt, arrivedAt, restUntil, wait) => {
    expect(liveValueWait(now, lastInputAt, arrivedAt, restUntil)).toBe(wait);
  });
});

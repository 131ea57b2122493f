import { describe, expect, it } from 'vitest';
import type { PlcVariable } from '../model/types';
import { mergePlcVariables } from './mergeVariables';

describe('mergePlcVariables', () => {
  const speed: PlcVariable = { name: 'Speed', type: 'REAL', value: 1.5 };
  const level: PlcVariable = { name: 'Level', type: 'DINT', value: 40 };
  const running: PlcVariable = { name: 'Running', type: 'BOOL', value: true };

  it('keeps the order, updates known names, keeps the type on UNKNOWN and appends new names', () => {
    const merged = mergePlcVariables(
      [speed, level, running],
      [
        { name: 'New', type: 'WORD', value: 7 },
        { name: 'Level', type: 'UNKNOWN', value: 80 },
        { name: 'Speed', type: 'INT', value: 3 },
        { name: 'Other', type: 'UNKNOWN', value: 1 },
        { name: 'New', type: 'WORD', value: 8 },
      ],
    );
    expect(merged).toEqual([
      { name: 'Speed', type: 'INT', value: 3 },
      { name: 'Level', type: 'DINT', value: 80 },
      running,
      { name: 'New', type: 'WORD', value: 8 },
      { name: 'Other', type: 'UNKNOWN', value: 1 },
    ]);
    expect(merged[2]).toBe(running);
  });

  it('collapses a name listed twice to its first place with its last entry', () => {
    const merged = mergePlcVariables(
      [{ name: 'A', type: 'DINT', value: 1 }, level, { name: 'A', type: 'REAL', value: 2 }],
      [{ name: 'Level', type: 'DINT', value: 41 }],
    );
    expect(merged).toEqual([
      { name: 'A', type: 'REAL', value: 2 },
      { name: 'Level', type: 'DINT', value: 41 },
    ]);
  });

  it('gives back the same list for a frame without records', () => {
    const current = [speed];
    expect(mergePlcVariables(current, [])).toBe(current);
  });
});

import type { FileSlice } from './designerState';

/**
 * The project's file. Every history step and every project edit marks the
 * project changed; only a successful save or open (web/src/flows) clears the
 * mark, and only they set the path.
 */
export function createFileSlice(): FileSlice {
  return {
    isDirty: false,
    projectPath: null,
  };
}

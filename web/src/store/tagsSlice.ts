import { DEFAULT_PLC_IP } from './defaults';
import type { TagsSlice } from './designerState';
import { bindEdits, type HistorySteps } from './historySteps';
import { generateId } from './ids';
import type { SliceContext } from './sliceContext';

// Undo covers the screens only. Changing the address leaves the project
// unchanged and a running connection on the address it has.
export const TAG_STEPS = {
  setPlcIp: 'none',
  addTag: 'none',
  removeTag: 'none',
  renameTag: 'none',
} as const satisfies HistorySteps<TagsSlice>;

export function createTagsSlice(context: SliceContext): TagsSlice {
  return {
    plcIp: DEFAULT_PLC_IP,
    tags: [],

    ...bindEdits<TagsSlice>(context, TAG_STEPS, {
      setPlcIp: (_state, address) => ({ plcIp: address }),
      addTag: (state, tag) => ({ tags: [...state.tags, { ...tag, id: generateId() }], isDirty: true }),
      removeTag: (state, id) => ({ tags: state.tags.filter((tag) => tag.id !== id), isDirty: true }),
      renameTag: (state, id, name) => ({
        tags: state.tags.map((tag) => (tag.id === id ? { ...tag, name } : tag)),
        isDirty: true,
      }),
    }),
  };
}

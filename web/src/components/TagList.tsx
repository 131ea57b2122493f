import { useEffect, useRef, useState } from 'react';
import { DRAG_TAG } from '../model/palette';
import { renamedTagName } from '../model/tags';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import type { PlcTag } from '../model/types';
import { onActivationKey } from './keyActivation';
import * as kit from './panelStyles';

const selectTags = (state: DesignerStore) => state.tags;

// The name's share of the first line: all of it but the delete mark and the gap.
const NAME_LINE = 'calc(100% - 30px)';

interface TagNameEditorProps {
  tag: PlcTag;
  onDone(): void;
}

/** Renames on Enter or when the focus leaves; Escape ends without renaming. */
function TagNameEditor({ tag, onDone }: TagNameEditorProps) {
  const [text, setText] = useState(tag.name);
  const input = useRef<HTMLInputElement>(null);
  const finished = useRef(false);

  useEffect(() => {
    const timer = setTimeout(() => input.current?.select(), 0);
    return () => clearTimeout(timer);
  }, []);

  function finish(rename: boolean) {
    if (finished.current) return;
    finished.current = true;
    const name = rename ? renamedTagName(text) : null;
    // Leaving the field unchanged (a press on the canvas ends the editing) is no edit.
    if (name !== null && name !== tag.name) useDesignerStore.getState().renameTag(tag.id, name);
    onDone();
  }

  return (
    <input
      ref={input}
      autoFocus
      aria-label="Tag name"
      value={text}
      style={{ ...kit.textInput, border: '1px solid var(--accent)', flex: `1 1 ${NAME_LINE}`, minWidth: 0 }}
      onChange={(event) => setText(event.target.value)}
      onBlur={() => finish(true)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') finish(true);
        if (event.key === 'Escape') finish(false);
      }}
    />
  );
}

export function TagList() {
  const tags = useDesignerStore(selectTags);
  const [editingId, setEditingId] = useState<string | null>(null);
  const removeTag = useDesignerStore((state) => state.removeTag);
  return (
    <>
      <div style={kit.listHeader}>Tags ({tags.length})</div>
      {/* A list only while it has rows: with none it holds the note alone. */}
      <div
        style={kit.listBody}
        role={tags.length > 0 ? 'list' : undefined}
        aria-label={tags.length > 0 ? 'Tags' : undefined}
        data-focus-list=".plc-tag-row"
      >
        {tags.length === 0 && <div style={kit.emptyNote}>No tags yet. Select a variable and click "Add as Tag".</div>}
        {tags.map((tag, position) => (
          <div
            key={`${tag.id}-${position}`}
            className="plc-tag-row"
            role="listitem"
            tabIndex={0}
            draggable
            title={tag.name}
            style={{ ...kit.listRow, ...kit.wrappingRow, cursor: 'grab', userSelect: 'none' }}
            onDoubleClick={() => setEditingId(tag.id)}
            onKeyDown={onActivationKey(() => setEditingId(tag.id))}
            onContextMenu={(event) => event.preventDefault()}
            onDragStart={(event) => {
              event.dataTransfer.setData(DRAG_TAG, JSON.stringify(tag));
              event.dataTransfer.effectAllowed = 'copy';
            }}
          >
            {/* The name and the delete mark share the first line, the variable the second. */}
            {editingId === tag.id ? (
              <TagNameEditor tag={tag} onDone={() => setEditingId(null)} />
            ) : (
              <span className="tag-name" style={{ ...kit.ellipsis, fontWeight: 500, flex: `1 1 ${NAME_LINE}` }}>
                {tag.name}
              </span>
            )}
            <span style={{ fontSize: 10, color: 'var(--text-muted)', order: 2 }}>{'\u2192'}</span>
            <span
              title={tag.plcVariable}
              style={{ ...kit.ellipsis, fontSize: 10, color: 'var(--accent-text)', order: 2, flex: 1, minWidth: 0 }}
            >
              {tag.plcVariable}
            </span>
            <button
              style={{ ...kit.deleteMark, order: 1 }}
              title="Delete tag"
              onClick={(event) => {
                event.stopPropagation();
                removeTag(tag.id);
              }}
            >
              {'\u00d7'}
            </button>
          </div>
        ))}
      </div>
    </>
  );
}

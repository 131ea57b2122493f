import { useState } from 'react';
import { normalizeLanguageCode } from '../model/languages';
import { useDesignerStore } from '../store';
import * as kit from './panelStyles';

/** "+ Add Language", or once pressed the row that adds a typed code. */
export function AddLanguageRow({ onAdded }: { onAdded(code: string): void }) {
  const [open, setOpen] = useState(false);
  const [text, setText] = useState('');
  // Closing the row removes the field that had the focus; the button that
  // comes back in its place takes it.
  const [closed, setClosed] = useState(false);

  function close() {
    setText('');
    setOpen(false);
    setClosed(true);
  }

  function add() {
    const code = normalizeLanguageCode(text);
    if (code === '') return;
    const { translations, addLanguage } = useDesignerStore.getState();
    if (!Object.hasOwn(translations, code)) {
      addLanguage(code);
      onAdded(code);
    }
    close();
  }

  if (!open) {
    return (
      <button
        autoFocus={closed}
        style={{
          width: '100%',
          marginTop: 8,
          padding: '4px 0',
          border: '1px dashed var(--border)',
          borderRadius: 4,
          fontSize: 11,
        }}
        onClick={() => setOpen(true)}
      >
        + Add Language
      </button>
    );
  }
  const empty = text.trim() === '';
  return (
    <div style={{ display: 'flex', gap: 4, marginTop: 8 }}>
      <input
        autoFocus
        style={{ ...kit.darkField, border: '1px solid var(--accent)', flex: 1, minWidth: 0 }}
        placeholder={'e.g. "id", "ja", "de"'}
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          // Taken here, so the key does not go on to press the button that
          // takes the focus as the row closes.
          if (event.key === 'Enter') {
            event.preventDefault();
            add();
          }
          if (event.key === 'Escape') close();
        }}
      />
      <button
        disabled={empty}
        style={{
          background: 'var(--accent)',
          color: '#000',
          borderRadius: 4,
          padding: '4px 8px',
          opacity: empty ? 0.5 : 1,
        }}
        onClick={add}
      >
        Add
      </button>
      <button style={{ padding: '4px 6px' }} onClick={close}>
        Cancel
      </button>
    </div>
  );
}

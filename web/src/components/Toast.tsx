import { useDesignerStore } from '../store';
import { selectToast } from './selectors';

function prefixOf(kind: string): string {
  if (kind === 'error') return '\u2715 ';
  if (kind === 'success') return '\u2713 ';
  return '\u2139 ';
}

/** The one notification, while the store holds one; a click dismisses it. */
export function Toast() {
  const toast = useDesignerStore(selectToast);
  const dismissToast = useDesignerStore((state) => state.dismissToast);
  if (toast === null) return null;
  return (
    <div className={`toast toast-${toast.kind}`} onClick={dismissToast}>
      {prefixOf(toast.kind)}
      {toast.message}
    </div>
  );
}

import { useEffect } from 'react';

// What the keyboard can reach, as the browser's Tab key goes: elements that
// take the focus and are not taken out of the Tab order.
const TABBABLE = 'button, input, select, textarea, a[href], [tabindex]';

function isFocusable(element: Element): element is HTMLElement {
  return (
    element instanceof HTMLElement &&
    element.isConnected &&
    element.matches(TABBABLE) &&
    !element.matches(':disabled') &&
    element.getClientRects().length > 0
  );
}

function isTabbable(element: Element): element is HTMLElement {
  return isFocusable(element) && element.tabIndex >= 0;
}

function focusablesIn(root: Element): HTMLElement[] {
  return [root, ...root.querySelectorAll(TABBABLE)].filter(isFocusable);
}

/** The last element the keyboard reaches before `anchor` in the page. */
function tabbableBefore(anchor: Element): HTMLElement | null {
  const all = [...document.querySelectorAll(TABBABLE)].filter(isTabbable);
  const before = all.filter(
    (element) =>
      !anchor.contains(element) && element.compareDocumentPosition(anchor) & Node.DOCUMENT_POSITION_FOLLOWING,
  );
  return before.at(-1) ?? null;
}

interface Held {
  element: HTMLElement;
  /** Its ancestors that can take the focus, nearest first: a row whose field closed. */
  ancestors: HTMLElement[];
  /** The list it was an item of (`data-focus-list` names the items), its place there and its place inside the item. */
  list: { container: HTMLElement; items: string; index: number; inner: number } | null;
}

function holding(element: HTMLElement): Held {
  const ancestors: HTMLElement[] = [];
  // Noted at every key and click, so without asking for their boxes (a
  // layout); whether one can take the focus is asked once it is needed.
  for (let box = element.parentElement; box; box = box.parentElement) if (box.matches(TABBABLE)) ancestors.push(box);
  const container = element.closest<HTMLElement>('[data-focus-list]');
  const items = container?.dataset.focusList;
  if (!container || !items) return { element, ancestors, list: null };
  const listed = [...container.querySelectorAll(items)];
  const index = listed.findIndex((each) => each.contains(element));
  if (index < 0) return { element, ancestors, list: null };
  const item = listed[index];
  return { element, ancestors, list: { container, items, index, inner: focusablesIn(item).indexOf(element) } };
}

/**
 * The place for the focus once the element that held it is gone or can no
 * longer hold it: a focusable ancestor still there; else the same control
 * of the item now at its place in its list (the next one, or the last);
 * else what comes before the emptied list or the disabled control; else the
 * canvas.
 */
function rescueTarget(held: Held): HTMLElement | null {
  const ancestor = held.ancestors.find(isFocusable);
  if (ancestor) return ancestor;
  const list = held.list;
  if (list?.container.isConnected) {
    const items = [...list.container.querySelectorAll(list.items)];
    const item = items[Math.min(list.index, items.length - 1)];
    if (item) {
      const controls = focusablesIn(item);
      const control = controls[list.inner] ?? controls[0];
      if (control) return control;
    }
  }
  const anchor = list?.container.isConnected ? list.container : held.element.isConnected ? held.element : null;
  const before = anchor ? tabbableBefore(anchor) : null;
  return before ?? document.querySelector<HTMLElement>('[data-focus-fallback]');
}

/**
 * Keeps the focus on the page when a key or a click removes the element
 * that holds it (a deleted widget, tag or language, a field of a panel that
 * an undo closed), or disables it: the browser would drop it to the page's
 * body, from where the next Tab starts again at the toolbar. The element is
 * noted before the event is handled; once the page has drawn the change,
 * the focus moves on only if it was lost, never away from where a handler
 * put it.
 */
export function useFocusRescue() {
  useEffect(() => {
    function noteFocus() {
      const focused = document.activeElement;
      if (!(focused instanceof HTMLElement) || focused === document.body) return;
      const held = holding(focused);
      setTimeout(() => {
        const now = document.activeElement;
        if (now !== null && now !== document.body) return;
        if (held.element.isConnected && isFocusable(held.element)) return;
        rescueTarget(held)?.focus();
      }, 0);
    }
    window.addEventListener('keydown', noteFocus, true);
    window.addEventListener('click', noteFocus, true);
    return () => {
      window.removeEventListener('keydown', noteFocus, true);
      window.removeEventListener('click', noteFocus, true);
    };
  }, []);
}

// The element queries of the designer's tests, run inside the WebKit page:
// a locator is a chain of steps, each narrowing the elements found so far,
// with the meanings the tests rely on in Chromium (CSS, text, ARIA role and
// name, filters by text or by a descendant, the n-th match, an iframe's
// document). The function is sent to the page as source, so it must not
// reach anything outside itself.
export function queryAll(chain, scope) {
  const normalize = (text) => text.replace(/\s+/g, ' ').trim();
  const matches = (text, pattern) => {
    if (pattern.regex) return new RegExp(pattern.regex.source, pattern.regex.flags).test(text);
    if (pattern.exact) return text === pattern.string;
    return text.toLowerCase().includes(pattern.string.toLowerCase());
  };
  const textOf = (element) => normalize(element.textContent ?? '');
  const descendants = (root) =>
    [...root.querySelectorAll('*')].filter(
      (element) => !['SCRIPT', 'STYLE', 'HEAD', 'TITLE'].includes(element.tagName),
    );
  const rendered = (element) =>
    element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  const BUTTON_INPUTS = ['button', 'submit', 'reset'];
  const roleOf = (element) => {
    const explicit = element.getAttribute('role');
    if (explicit) return explicit.split(' ')[0];
    if (element.tagName === 'BUTTON') return 'button';
    if (element.tagName === 'INPUT' && BUTTON_INPUTS.includes(element.type)) return 'button';
    return null;
  };
  const nameOf = (element) => element.getAttribute('aria-label') ?? (textOf(element) || element.title || '');
  // The innermost elements whose text matches: an element is left out when
  // one of its children matches on its own.
  const withText = (root, pattern) =>
    descendants(root).filter(
      (element) =>
        matches(textOf(element), pattern) && ![...element.children].some((child) => matches(textOf(child), pattern)),
    );

  let found = [scope ?? document];
  for (const step of chain) {
    if (step.css !== undefined) found = found.flatMap((root) => [...root.querySelectorAll(step.css)]);
    else if (step.text !== undefined) found = found.flatMap((root) => withText(root, step.text));
    else if (step.role !== undefined)
      found = found.flatMap((root) =>
        descendants(root).filter(
          (element) =>
            roleOf(element) === step.role &&
            rendered(element) &&
            (!step.name || matches(normalize(nameOf(element)), step.name)),
        ),
      );
    else if (step.label !== undefined)
      found = found.flatMap((root) =>
        descendants(root).filter((element) => {
          const label =
            element.getAttribute('aria-label') ?? [...(element.labels ?? [])].map((each) => each.textContent).join(' ');
          return label !== '' && matches(normalize(label), step.label);
        }),
      );
    else if (step.placeholder !== undefined)
      found = found.flatMap((root) =>
        descendants(root).filter(
          (element) =>
            element.hasAttribute('placeholder') && matches(element.getAttribute('placeholder'), step.placeholder),
        ),
      );
    else if (step.hasText !== undefined) found = found.filter((element) => matches(textOf(element), step.hasText));
    else if (step.has !== undefined) found = found.filter((element) => queryAll(step.has, element).length > 0);
    else if (step.nth !== undefined) found = [found.at(step.nth)].filter(Boolean);
    else if (step.frame) found = found.map((element) => element.contentDocument).filter(Boolean);
    found = [...new Set(found)];
  }
  return found;
}

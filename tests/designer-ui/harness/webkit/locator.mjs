// Locators for the WebKit page, with the calls and selector forms the
// designer's tests use in Chromium: CSS, `text=…`, `>> nth=N`, chained parts
// and `:has-text("…")`, the hasText and has filters, roles and texts.

/** A text pattern as the in-page query reads it. */
export function textPattern(text, exact = false) {
  if (text instanceof RegExp) return { regex: { source: text.source, flags: text.flags } };
  return { string: text, exact };
}

/** The steps of one selector string. */
export function parseSelector(selector) {
  return selector.split(' >> ').flatMap((part) => {
    const trimmed = part.trim();
    if (trimmed.startsWith('nth=')) return [{ nth: Number(trimmed.slice(4)) }];
    if (trimmed.startsWith('text=')) {
      const text = trimmed.slice(5);
      const quoted = /^"(.*)"$/.exec(text);
      return [{ text: quoted ? textPattern(quoted[1], true) : textPattern(text) }];
    }
    const hasText = /^(.*):has-text\("(.*)"\)$/.exec(trimmed);
    if (hasText) return [{ css: hasText[1] }, { hasText: textPattern(hasText[2]) }];
    return [{ css: trimmed }];
  });
}

/** The filter steps of a locator's options. */
function filterSteps({ hasText, has } = {}) {
  return [
    ...(hasText === undefined ? [] : [{ hasText: textPattern(hasText) }]),
    ...(has === undefined ? [] : [{ has: has.chain }]),
  ];
}

export class Locator {
  constructor(page, chain) {
    this.page = page;
    this.chain = chain;
  }

  #then(...steps) {
    return new Locator(this.page, [...this.chain, ...steps]);
  }

  locator(selector, options) {
    return this.#then(...parseSelector(selector), ...filterSteps(options));
  }

  getByRole(role, { name, exact = false } = {}) {
    return this.#then({ role, ...(name === undefined ? {} : { name: textPattern(name, exact) }) });
  }

  getByText(text, { exact = false } = {}) {
    return this.#then({ text: textPattern(text, exact) });
  }

  getByLabel(text, { exact = false } = {}) {
    return this.#then({ label: textPattern(text, exact) });
  }

  getByPlaceholder(text, { exact = false } = {}) {
    return this.#then({ placeholder: textPattern(text, exact) });
  }

  first() {
    return this.nth(0);
  }

  nth(index) {
    return this.#then({ nth: index });
  }

  count() {
    return this.page.lookInPage(this.chain, 'return elements.length;');
  }

  allTextContents() {
    return this.page.lookInPage(this.chain, 'return elements.map((element) => element.textContent);');
  }

  textContent() {
    return this.page.lookAtElement(this.chain, 'return element.textContent;');
  }

  inputValue() {
    return this.page.lookAtElement(this.chain, 'return element.value;');
  }

  getAttribute(name) {
    return this.page.lookAtElement(this.chain, 'return element.getAttribute(argument);', name);
  }

  isDisabled() {
    return this.page.lookAtElement(this.chain, 'return element.disabled === true;');
  }

  evaluate(fn, argument) {
    return this.page.onElement(this.chain, `return (${fn})(element, argument);`, argument);
  }

  boundingBox() {
    return this.page.lookAtElement(
      this.chain,
      'const { x, y, width, height } = element.getBoundingClientRect(); return { x, y, width, height };',
    );
  }

  waitFor() {
    return this.page.waitForVisible(this.chain);
  }

  click({ position } = {}) {
    return this.page.clickElement(this.chain, 1, position ?? null);
  }

  dblclick() {
    return this.page.clickElement(this.chain, 2);
  }

  fill(text) {
    return this.page.fillElement(this.chain, text);
  }

  async press(key) {
    await this.page.onElement(this.chain, 'element.focus();');
    await this.page.keyboard.press(key);
  }

  selectOption(choice) {
    return this.page.selectElementOption(this.chain, choice);
  }
}

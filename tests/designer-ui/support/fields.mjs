// Fields of the designer as a user types into them and reads their messages.

/** The reason a field gives for text it does not take, or null. */
export function fieldMessage(page, selector) {
  return page.$eval(selector, (input) => {
    const id = input.getAttribute('aria-describedby');
    return input.getAttribute('aria-invalid') === 'true' && id ? document.getElementById(id).textContent : null;
  });
}

/** Types into a field as a user does: click, select all, then key by key; no keys empties it. */
export async function typeInto(page, selector, keys) {
  await page.click(selector);
  await page.keyboard.press('Control+A');
  if (keys === '') await page.keyboard.press('Backspace');
  else await page.keyboard.type(keys);
}

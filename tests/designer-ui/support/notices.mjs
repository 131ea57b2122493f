// The designer's one notification, as a user reads it.

/** The notification once it reads `start…`; a click takes it away, so the next one is read afresh. */
export async function takeToast(page, start) {
  const toast = page.locator('.toast', { hasText: start });
  await toast.waitFor();
  const text = await toast.textContent();
  await toast.click();
  return text;
}

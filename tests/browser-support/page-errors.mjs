// Script errors thrown in a page under test.
import assert from 'node:assert/strict';

// The messages of the errors the page throws from now on, as they come.
export function recordPageErrors(page) {
  const messages = [];
  page.on('pageerror', (error) => messages.push(error.message));
  return messages;
}

// A script error anywhere in the page fails the test that caused it, unless
// the test expects exactly these messages, in this order.
export function failTestOnPageErrors(t, page, expected = []) {
  const messages = recordPageErrors(page);
  t.after(() => assert.deepEqual(messages, expected, 'errors thrown in the page'));
}

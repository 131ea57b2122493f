// Runs in the designer page's main frame after every load, as the body of an
// async function, in a start of the program whose project stays untouched.
// The top frame's transport must work before and after a reload, which gives
// the new page a new secret; the harness then closes the window, which must
// end the program without a question.
const call = (cmd, args) =>
  window.webkit.messageHandlers.hmi.postMessage({ cmd, args }).then(
    (value) => ({ resolve: value }),
    (error) => ({ reject: error.message }),
  );

if (location.hash !== '#reloaded') {
  const version = await call('plugin:app|version', {});
  history.replaceState(null, '', '#reloaded');
  setTimeout(() => location.reload(), 0);
  return { page: 'first', version };
}
return {
  page: 'reloaded',
  version: await call('plugin:app|version', {}),
  unsavedChanges: document.querySelector('.dirty-dot') !== null,
};

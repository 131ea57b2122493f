// Injected into the top frame only, before any script of the page runs.
// WebKit's script messages do not say which frame sent them, so this adds
// the secret of this page load to every call the top frame makes through its
// own handler; the shell takes a call without it as a sub-frame's.
//
// The secret lives only in this closure: page code can call the wrapper but
// cannot read the secret back, not even from the wrapper's source text, which
// names it only. postMessage and Reflect.apply are taken here, before page
// code could replace them with something that sees the outgoing message.
//
// The handler is a DOM wrapper: JavaScriptCore collects it once nothing
// holds it, and WebKit then hands the page a fresh one with the native
// postMessage, which carries no secret. WebKit gives back the wrapper it
// made as long as that one lives, so the window keeps it, under a symbol no
// page code can name, fixed for the document's life: the wrapper with the
// secret is then the only handler this frame ever sees. Holding it gives
// page code nothing new, since window.webkit.messageHandlers.hmi is the very
// same object.
(() => {
  const handler = window.webkit.messageHandlers.hmi;
  const post = handler.postMessage;
  const apply = Reflect.apply;
  const secret = '{{SECRET}}';
  Object.defineProperty(handler, 'postMessage', {
    value: function postMessage(message) {
      if (message === null || typeof message !== 'object') return apply(post, handler, [message]);
      return apply(post, handler, [{ cmd: message.cmd, args: message.args, {{SECRET_KEY}}: secret }]);
    },
  });
  Object.defineProperty(window, Symbol('hmi transport'), { value: handler });
})();

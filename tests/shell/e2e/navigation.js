// Runs in the designer page's main frame after every load that commits, as
// the body of an async function, after page_tools.js. The page tries to
// leave the designer the ways a user or a stray link would: a file's
// address, a link to another origin, two downloads, two addresses of the
// application's that are not a page and the documents a page writes itself. After each the designer must still be
// there and its calls must answer; a load that started and never committed
// must not have taken its secret. A file dropped on the window outside the
// canvas asks the web view for the file's address, as the first attempt does.
if (location.hash === '#reloaded') return { reloaded: true, version: await call('plugin:app|version', {}) };
const results = { address: location.href };
const stays = async (name, navigate) => {
  navigate();
  await pause(2000);
  results[name] = { stayed: location.href === results.address, version: await call('plugin:app|version', {}) };
};
const followLink = (href) => {
  const link = document.createElement('a');
  link.href = href;
  link.textContent = 'elsewhere';
  document.body.appendChild(link);
  link.click();
  link.remove();
};
const download = () => URL.createObjectURL(new Blob(['not a page'], { type: 'application/octet-stream' }));
const stylesheet = () => document.querySelector('link[rel="stylesheet"]').href;

await stays('fileAddress', () => {
  location.href = 'file://@PROJECT_PATH@';
});
await stays('otherOrigin', () => followLink('http://127.0.0.1:9/elsewhere'));
await stays('firstDownload', () => {
  location.href = download();
});
await stays('secondDownload', () => followLink(download()));
await stays('firstAsset', () => {
  location.href = stylesheet();
});
await stays('secondAsset', () => followLink(stylesheet()));
// A document the page writes itself takes no top frame's place, whether page
// code or a dropped text asks for it...
await stays('blankDocument', () => {
  location.href = 'about:blank';
});
await stays('srcdocDocument', () => location.replace('about:srcdoc'));
await stays('blankLink', () => followLink('about:blank#top'));
// ...while a sub-frame keeps them: the page's own written frame, a
// sandboxed one as the preview is, and a frame that goes blank again.
const loadOf = (frame) => new Promise((resolve) => frame.addEventListener('load', () => resolve(true), { once: true }));
const writtenFrame = (sandboxed) => {
  const frame = document.createElement('iframe');
  if (sandboxed) frame.setAttribute('sandbox', '');
  frame.srcdoc = '<p>written by the page</p>';
  return frame;
};
const open = writtenFrame(false);
let loaded = loadOf(open);
document.body.appendChild(open);
await loaded;
const written = open.contentDocument.body.textContent;
loaded = loadOf(open);
open.contentWindow.location.href = 'about:blank';
await loaded;
const sandboxed = writtenFrame(true);
loaded = loadOf(sandboxed);
document.body.appendChild(sandboxed);
results.subFrames = { written, blankAgain: open.contentWindow.location.href, sandboxedLoaded: await loaded };
sandboxed.srcdoc = '<p>written again</p>';
results.subFrames.sandboxedLoadedAgain = await loadOf(sandboxed);
open.remove();
sandboxed.remove();
await stays('blankAfterSubFrames', () => {
  location.href = 'about:blank';
});
results.afterAll = {
  version: await call('plugin:app|version', {}),
  load: await call('load_project_data', { path: '@PROJECT_PATH@' }),
};
// The guard a sub-frame's document armed settles with its load: a deep link
// leaves unsaved changes, and a reload of the designer itself must then
// bring the shell's question about them (the test answers it) rather than a
// silent refusal. The results are given first; the reloaded page reports
// itself.
const last = writtenFrame(true);
loaded = loadOf(last);
document.body.appendChild(last);
results.subFrames.lastLoaded = await loaded;
await call('plugin:event|emit', { event: 'deep-link', payload: 'tesarin-hmi://open?scada=http%3A%2F%2F127.0.0.1%3A9' });
const deadline = Date.now() + 10000;
while (!document.querySelector('.dirty-dot') && Date.now() < deadline) await pause(50);
results.unsavedBeforeReload = document.querySelector('.dirty-dot') !== null;
setTimeout(() => {
  location.hash = 'reloaded';
  location.reload();
}, 0);
return results;

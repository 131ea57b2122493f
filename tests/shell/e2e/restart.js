// Runs in the designer page's main frame after every load, as the body of an
// async function. The first start asks the shell to restart the program and
// notes that it did in a file; the restarted program's page finds the note
// and only reports.
const call = (cmd, args) => window.webkit.messageHandlers.hmi.postMessage({ cmd, args });
const note = '@NOTE_PATH@';
const restarted = await call('load_project_data', { path: note }).then(() => true, () => false);
if (restarted) return 'restarted';
await call('save_project_data', { path: note, data: 'restart asked' });
call('plugin:process|restart', {}).catch(() => {});
return 'restarting';

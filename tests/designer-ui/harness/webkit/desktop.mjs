// A desktop of the test's own for WebKitGTK: an Xvfb screen and a session
// bus, and an environment that keeps the browser's files in a fresh folder
// and sends everything but loopback to a dead loopback proxy.
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const DEAD_PROXY = 'http://127.0.0.1:9';

function isolatedEnvironment(home) {
  const environment = { ...process.env };
  for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'GDK_BACKEND'])
    delete environment[name];
  return {
    ...environment,
    HOME: home,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_RUNTIME_DIR: home,
    http_proxy: DEAD_PROXY,
    https_proxy: DEAD_PROXY,
    HTTPS_PROXY: DEAD_PROXY,
    no_proxy: '127.0.0.1',
    NO_PROXY: '127.0.0.1',
    GTK_USE_PORTAL: '0',
    NO_AT_BRIDGE: '1',
  };
}

/** Starts the command and gives it with the first line it prints. */
function startReadingLine(command, args, environment) {
  const child = spawn(command, args, { env: environment, stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`${command} ended with ${code} before it was ready`)));
    lines.once('line', (line) => {
      child.removeAllListeners('exit');
      resolve({ child, line: line.trim() });
    });
  });
}

export async function startDesktop({ width, height }) {
  const home = await mkdtemp(join(tmpdir(), 'designer-ui-webkit-'));
  const environment = isolatedEnvironment(home);
  const children = [];
  const close = async () => {
    for (const child of children.toReversed()) child.kill();
    await rm(home, { recursive: true, force: true });
  };
  try {
    const xvfb = await startReadingLine(
      'Xvfb',
      ['-displayfd', '1', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
      environment,
    );
    children.push(xvfb.child);
    environment.DISPLAY = `:${xvfb.line}`;
    const bus = await startReadingLine('dbus-daemon', ['--session', '--nofork', '--print-address=1'], environment);
    children.push(bus.child);
    environment.DBUS_SESSION_BUS_ADDRESS = bus.line;
  } catch (failure) {
    await close();
    throw failure;
  }
  return { environment, close };
}

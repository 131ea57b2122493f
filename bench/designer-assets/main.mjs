// The designer page's assets as the shell ships them (web/dist), compressed
// with brotli, against a bare React 19 page built in the same run with the
// same Vite configuration. Prints both sizes and their ratio.
//
//   node bench/designer-assets/main.mjs

import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { build } from 'vite';

const REPO_ROOT = new URL('../..', import.meta.url).pathname;
const WEB = join(REPO_ROOT, 'web');
const GOAL = 1.6;

const BARE_INDEX_HTML = `<!doctype html>
<html lang="en">
  <head><meta charset="UTF-8" /><title>Bare React</title></head>
  <body><div id="root"></div><script type="module" src="/src/main.tsx"></script></body>
</html>
`;

const BARE_MAIN_TSX = `import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <p>Hello</p>
  </StrictMode>,
);
`;

async function filesUnder(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries.filter((entry) => entry.isFile()).map((entry) => join(entry.parentPath, entry.name));
}

function brotliSize(bytes) {
  return brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY } })
    .length;
}

/** Each file of the folder brotli-compressed on its own, as a server would send it, and their sum. */
async function compressedSizes(folder) {
  const files = [];
  for (const file of await filesUnder(folder)) {
    const bytes = await readFile(file);
    files.push({ name: relative(folder, file), raw: bytes.length, brotli: brotliSize(bytes) });
  }
  files.sort((a, b) => a.name.localeCompare(b.name));
  return { files, total: files.reduce((sum, file) => sum + file.brotli, 0) };
}

/**
 * Builds the bare page inside web/, so that its imports resolve to the same
 * installed React and its build reads the designer's own Vite configuration.
 */
async function buildBarePage() {
  const root = await mkdtemp(join(WEB, '.bare-react-'));
  await mkdir(join(root, 'src'));
  await writeFile(join(root, 'index.html'), BARE_INDEX_HTML);
  await writeFile(join(root, 'src/main.tsx'), BARE_MAIN_TSX);
  await build({ root, configFile: join(WEB, 'vite.config.ts'), logLevel: 'warn' });
  return root;
}

function kilobytes(bytes) {
  return `${(bytes / 1024).toFixed(1)} KiB`;
}

function printSizes(title, sizes) {
  console.log(`${title}: ${kilobytes(sizes.total)} brotli`);
  for (const file of sizes.files) console.log(`  ${file.name}: ${kilobytes(file.raw)} -> ${kilobytes(file.brotli)}`);
}

const designer = await compressedSizes(join(WEB, 'dist'));
const bareRoot = await buildBarePage();
try {
  const bare = await compressedSizes(join(bareRoot, 'dist'));
  printSizes('designer (web/dist)', designer);
  printSizes('bare React 19 page', bare);
  const ratio = designer.total / bare.total;
  console.log(`ratio: ${ratio.toFixed(2)}x (goal: at most ${GOAL}x) ${ratio <= GOAL ? 'met' : 'NOT met'}`);
} finally {
  await rm(bareRoot, { recursive: true, force: true });
}

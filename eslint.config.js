// ESLint for every script of the project: the designer page (TypeScript and
// React), the runtime page's script pieces, the shell's injected scripts,
// and the Node programs that test, measure and simulate.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import js from '@eslint/js';
import { defineConfig } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

const root = path.dirname(fileURLToPath(import.meta.url));

// Unused arguments are kept where a callback's signature or a table's shape
// wants them; a leading underscore says so. A property taken out of an
// object only to copy the rest needs a name too.
const unusedVariables = [
  'error',
  { args: 'after-used', argsIgnorePattern: '^_', caughtErrors: 'none', ignoreRestSiblings: true },
];

// The exporter fills "{{NAME}}" placeholders into the runtime page's script
// pieces, the shell into its injected scripts, and the end-to-end harness
// "@NAME@" into its page scripts, so these files are no JavaScript until
// then. Each placeholder becomes an identifier of the same length (so every
// reported line and column is the file's own), declared as a global on a
// line added after the end of the text; what is reported on that line (a
// placeholder used only inside strings is a global never read) is not the
// file's and is dropped.
function placeholderFiller(pattern, identifier) {
  return (text) => {
    const names = new Set();
    const filled = text.replace(pattern, (_, name) => {
      names.add(identifier(name));
      return identifier(name);
    });
    return names.size ? `${filled}\n/* global ${[...names].join(', ')} */\n` : filled;
  };
}
const fillBraces = placeholderFiller(/\{\{([A-Z0-9_]+)\}\}/g, (name) => `__${name}__`);
const fillAts = placeholderFiller(/@([A-Z0-9_]+)@/g, (name) => `_${name}_`);
const lineCount = (text) => text.split('\n').length;
const lineCounts = new Map();
// A parse error is always kept: a file cut short is reported past its end.
const isTheFiles = (message, filename) => message.fatal || message.line <= lineCounts.get(filename);
const placeholderProcessor = {
  meta: { name: 'hmi-placeholders' },
  preprocess(text, filename) {
    lineCounts.set(filename, lineCount(text));
    return [fillBraces(text)];
  },
  postprocess: (messages, filename) => messages.flat().filter((message) => isTheFiles(message, filename)),
};

// The end-to-end tests' page scripts are bodies of one async function, each
// after page_tools.js. The body is wrapped on its own first line, so only
// that line's columns need moving back.
const bodyPrefix = '(async () => {';
const asyncBodyProcessor = {
  meta: { name: 'hmi-async-body' },
  preprocess(text, filename) {
    lineCounts.set(filename, lineCount(text));
    return [`${bodyPrefix}${fillAts(text)}\n})();\n`];
  },
  postprocess: (messages, filename) =>
    messages
      .flat()
      .filter((message) => isTheFiles(message, filename))
      .map((message) => {
        const moved = { ...message };
        if (moved.line === 1) moved.column = Math.max(1, moved.column - bodyPrefix.length);
        if (moved.endLine === 1) moved.endColumn = Math.max(1, moved.endColumn - bodyPrefix.length);
        return moved;
      }),
};

// The names a classic script declares at its top level: the pieces below
// start every top-level declaration at the line's start.
function topLevelNames(text) {
  const names = new Set();
  for (const match of text.matchAll(/^(?:async\s+)?(?:var|let|const|function\*?|class)\s+([A-Za-z_$][\w$]*)/gm)) {
    names.add(match[1]);
  }
  return names;
}

function asGlobals(names, access) {
  return Object.fromEntries([...names].map((name) => [name, access]));
}

// The runtime page is one classic script made of the page's own script
// (in page.html) and every piece after it, so a piece may use what any other
// declares. Each piece gets as globals the names the others declare.
const exportFolder = path.join(root, 'src/export');
const pagePieces = readdirSync(exportFolder).filter((name) => name.endsWith('.js'));
const pageScript = readFileSync(path.join(exportFolder, 'page.html'), 'utf8').match(/<script>([\s\S]*?)<\/script>/)[1];
const pieceNames = new Map(
  pagePieces.map((name) => [name, topLevelNames(readFileSync(path.join(exportFolder, name), 'utf8'))]),
);
const pageDeclarations = (piece) => {
  const names = new Set(topLevelNames(pageScript));
  for (const [other, declared] of pieceNames) {
    if (other !== piece) for (const name of declared) names.add(name);
  }
  for (const name of pieceNames.get(piece)) names.delete(name);
  return names;
};

// Tests and benchmarks drive the runtime page and call into it from
// functions that run there.
const runtimePageNames = new Set(topLevelNames(pageScript));
for (const declared of pieceNames.values()) for (const name of declared) runtimePageNames.add(name);

// What page_tools.js gives every other end-to-end page script.
const e2eFolder = path.join(root, 'tests/shell/e2e');
const pageToolNames = topLevelNames(readFileSync(path.join(e2eFolder, 'page_tools.js'), 'utf8'));

export default defineConfig(
  {
    ignores: ['**/node_modules/', 'build/', 'build-*/', 'web/dist/', 'tests/export/expected/'],
  },
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },

  // The designer page.
  {
    files: ['web/**/*.{ts,tsx}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: { globals: globals.browser },
    rules: {
      '@typescript-eslint/no-unused-vars': unusedVariables,
    },
  },
  {
    files: ['web/src/**/*.{ts,tsx}'],
    extends: [reactHooks.configs.flat.recommended],
  },
  {
    files: ['web/vite.config.ts', 'web/src/**/*.test.{ts,tsx}', 'web/src/testing/**'],
    languageOptions: { globals: globals.node },
  },

  // The runtime page's pieces and the shell's injected scripts: classic
  // scripts in the browser, run from text the C++ code fills in.
  {
    files: ['src/export/*.js', 'src/shell/gtk/*.js'],
    processor: placeholderProcessor,
  },
  {
    files: ['src/export/*.js', 'src/shell/gtk/*.js'],
    extends: [js.configs.recommended],
    languageOptions: { sourceType: 'script', ecmaVersion: 2022, globals: globals.browser },
    rules: {
      // A top-level declaration is the page's, for the other pieces and the
      // markup's handlers as much as for its own file.
      'no-unused-vars': ['error', { ...unusedVariables[1], vars: 'local' }],
      // A page whose browser lacks storage, a wake lock or a well-formed
      // frame goes on without it: those catches are empty on purpose.
      'no-empty': ['error', { allowEmptyCatch: true }],
    },
  },
  ...pagePieces.map((piece) => ({
    files: [`src/export/${piece}`],
    languageOptions: { globals: asGlobals(pageDeclarations(piece), 'writable') },
  })),

  // The end-to-end tests' page scripts: async function bodies in the
  // designer's main frame.
  {
    files: ['tests/shell/e2e/*.js'],
    processor: asyncBodyProcessor,
  },
  {
    files: ['tests/shell/e2e/*.js'],
    extends: [js.configs.recommended],
    languageOptions: { sourceType: 'script', ecmaVersion: 2022, globals: globals.browser },
    rules: { 'no-unused-vars': unusedVariables },
  },
  {
    files: ['tests/shell/e2e/*.js'],
    ignores: ['tests/shell/e2e/page_tools.js'],
    languageOptions: { globals: asGlobals(pageToolNames, 'readonly') },
  },
  {
    files: ['tests/shell/e2e/page_tools.js'],
    rules: {
      'no-unused-vars': ['error', { ...unusedVariables[1], varsIgnorePattern: `^(${[...pageToolNames].join('|')})$` }],
    },
  },

  // Node programs: tests, benchmarks and tools. Tests and benchmarks also
  // hold functions that run inside a page, so they see the browser's names.
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    extends: [js.configs.recommended],
    languageOptions: { sourceType: 'module', ecmaVersion: 'latest', globals: globals.node },
    rules: { 'no-unused-vars': unusedVariables },
  },
  {
    files: ['tests/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ['tests/runtime-page/**/*.mjs', 'tests/runtime-features/**/*.mjs', 'tests/export/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser, ...asGlobals(runtimePageNames, 'writable') } },
  },
);

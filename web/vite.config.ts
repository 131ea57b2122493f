import { defineConfig } from 'vitest/config';
import tailwindcss from '@tailwindcss/vite';

export default defineConfig({
  plugins: [tailwindcss()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The shell serves these files from a table compiled into the program,
    // so no inline data URLs and no module preload polyfill are wanted.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    // One module, its lazily imported chunks and one stylesheet, all named
    // "index-HASH" under assets/: the shell's asset table keys them so.
    cssCodeSplit: false,
    rolldownOptions: {
      output: {
        entryFileNames: 'assets/index-[hash].js',
        chunkFileNames: 'assets/index-[hash].js',
        assetFileNames: 'assets/index-[hash][extname]',
      },
    },
  },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
  },
});

// Bundles the benchmark and the designer modules it measures into one file
// for Node, runs it and prints both medians and their ratio.
//   node bench/plc-merge/main.mjs [--rounds 200] [--smoke]
// --smoke runs two rounds after one warm-up and judges no figure: it fails
// only when a frame made other than one store change or the lists differ.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { pathToFileURL } from 'node:url';
import { build } from 'rolldown';

const GOAL_RATIO = 2;

const { values } = parseArgs({
  options: { rounds: { type: 'string', default: '200' }, smoke: { type: 'boolean', default: false } },
});
const rounds = values.smoke ? 2 : Number(values.rounds);
const warmUp = values.smoke ? 1 : 20;

const outDir = await mkdtemp(join(tmpdir(), 'plc-merge-bench-'));
try {
  const file = join(outDir, 'frameBench.mjs');
  await build({
    input: new URL('./frameBench.ts', import.meta.url).pathname,
    platform: 'node',
    logLevel: 'warn',
    output: { file, format: 'esm', codeSplitting: false },
  });
  const { runPlcMergeBench } = await import(pathToFileURL(file).href);
  const { storeMs, loopMs, decodeMs, ratio } = await runPlcMergeBench({ rounds, warmUp });
  console.log(`1000-record VAR_UPDATE frame into 5000 known variables, ${rounds} rounds of 10 frames`);
  console.log(`  designer (frame handler, merge, store change): ${storeMs.toFixed(3)} ms median`);
  console.log(`  plain loop (same decoding, same list):         ${loopMs.toFixed(3)} ms median`);
  console.log(`  of which decoding the frame:                   ${decodeMs.toFixed(3)} ms median`);
  console.log(`  ratio: ${ratio.toFixed(2)}x (goal at most ${GOAL_RATIO}x) ${ratio <= GOAL_RATIO ? 'met' : 'MISSED'}`);
  if (!values.smoke) process.exitCode = ratio <= GOAL_RATIO ? 0 : 1;
} finally {
  await rm(outDir, { recursive: true, force: true });
}

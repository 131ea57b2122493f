// The PIN stretch (5001 SHA-256 digests in JavaScript) of the runtime page
// and of the designer, both in headless Chromium, against the same stretch
// in C++ with OpenSSL's fastest calls (SHA256_Init/Update/Final), measured
// in the same run in alternating rounds. Prints the three medians and each
// JavaScript median's ratio to OpenSSL against the goal.
//
//   node bench/pin-stretch/main.mjs [--rounds 15]

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import { rolldown } from 'rolldown';
import { exportPage, launchBrowser } from '../../tests/runtime-page/harness.mjs';

const { values: options } = parseArgs({ options: { rounds: { type: 'string', default: '15' } } });
const ROUNDS = Number(options.rounds);
const GOAL = 3;
const STRETCHES_PER_ROUND = 5;
const SALT = '00112233445566778899aabbccddeeff';
const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.HMI_BUILD_DIR ?? path.resolve(here, '../../build');
const baseline = path.join(buildDir, 'bin', 'pin-stretch-baseline');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The designer's own module, bundled as the designer's build would take it,
// as one script that leaves its exports on window.designerPinHash.
async function designerPinHashScript() {
  const bundle = await rolldown({ input: path.resolve(here, '../../web/src/model/pinHash.ts'), logLevel: 'silent' });
  const { output } = await bundle.generate({ format: 'iife', name: 'designerPinHash' });
  await bundle.close();
  return output[0].code;
}

// The median time of one stretch by the named page-global function.
function timeStretches(page, stretch) {
  return page.evaluate(
    ({ stretch, salt, count }) => {
      const run =
        stretch === 'page' ? () => stretchPin(salt, '1234') : () => window.designerPinHash.stretchPin(salt, '1234');
      const times = [];
      for (let i = 0; i < count; i++) {
        const start = performance.now();
        run();
        times.push(performance.now() - start);
      }
      return times.sort((a, b) => a - b)[Math.floor(count / 2)];
    },
    { stretch, salt: SALT, count: STRETCHES_PER_ROUND },
  );
}

const html = await exportPage({
  screens: [],
  plcIp: '127.0.0.1:9',
  accessConfig: { operatorPinHash: '', supervisorPinHash: '', salt: SALT, autoLogoutMinutes: 5 },
});
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setContent(html);
  await page.addScriptTag({ content: await designerPinHashScript() });
  // One stretch of each first, so the page pays for deriving its constants
  // and both for compiling the digest before the clock runs; both must give
  // the same hash, or the figures compare different work.
  const [pageHash, designerHash] = await page.evaluate(
    (salt) => [stretchPin(salt, '1234'), window.designerPinHash.stretchPin(salt, '1234')],
    SALT,
  );
  if (pageHash !== designerHash) throw new Error(`page and designer disagree: ${pageHash} vs ${designerHash}`);
  const times = { page: [], designer: [], baseline: [] };
  for (let round = 0; round < ROUNDS; round++) {
    times.page.push(await timeStretches(page, 'page'));
    times.designer.push(await timeStretches(page, 'designer'));
    times.baseline.push(Number(execFileSync(baseline, [String(STRETCHES_PER_ROUND)], { encoding: 'utf8' })) / 1000);
  }
  const [pageMedian, designerMedian, baselineMedian] = [times.page, times.designer, times.baseline].map(median);
  console.log(`page stretch (JavaScript):     ${pageMedian.toFixed(2)} ms`);
  console.log(`designer stretch (JavaScript): ${designerMedian.toFixed(2)} ms`);
  console.log(`baseline (OpenSSL SHA256_*):   ${baselineMedian.toFixed(2)} ms`);
  for (const [label, measured] of [
    ['page ratio:    ', pageMedian],
    ['designer ratio:', designerMedian],
  ]) {
    const ratio = measured / baselineMedian;
    console.log(
      `${label}                ${ratio.toFixed(1)}x (goal <= ${GOAL}x: ${ratio <= GOAL ? 'met' : 'not met'})`,
    );
  }
} finally {
  await browser.close();
}

// The runtime page's PIN stretch (its own SHA-256 in JavaScript, 5001
// digests) in headless Chromium, against the same stretch in C++ with
// OpenSSL, measured in the same run in alternating rounds. Prints both
// medians and their ratio.

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { exportPage, launchBrowser } from '../../tests/runtime-page/harness.mjs';

const ROUNDS = 15;
const STRETCHES_PER_ROUND = 5;
const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.HMI_BUILD_DIR ?? path.resolve(here, '../../build');
const baseline = path.join(buildDir, 'bin', 'pin-stretch-baseline');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const html = await exportPage({
  screens: [],
  plcIp: '127.0.0.1:9',
  accessConfig: { operatorPinHash: '', supervisorPinHash: '', salt: '00112233445566778899aabbccddeeff', autoLogoutMinutes: 5 },
});
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setContent(html);
  // One stretch first, so the page pays for deriving its constants and for
  // compiling the digest before the clock runs.
  await page.evaluate(() => stretchPin('00112233445566778899aabbccddeeff', '1234'));
  const pageTimes = [];
  const baselineTimes = [];
  for (let round = 0; round < ROUNDS; round++) {
    pageTimes.push(await page.evaluate((count) => {
      const times = [];
      for (let i = 0; i < count; i++) {
        const start = performance.now();
        stretchPin('00112233445566778899aabbccddeeff', '1234');
        times.push(performance.now() - start);
      }
      return times.sort((a, b) => a - b)[Math.floor(count / 2)];
    }, STRETCHES_PER_ROUND));
    baselineTimes.push(Number(execFileSync(baseline, [String(STRETCHES_PER_ROUND)], { encoding: 'utf8' })) / 1000);
  }
  const pageMedian = median(pageTimes);
  const baselineMedian = median(baselineTimes);
  console.log(`page stretch (JavaScript): ${pageMedian.toFixed(2)} ms`);
  console.log(`baseline (OpenSSL):        ${baselineMedian.toFixed(2)} ms`);
  console.log(`ratio:                     ${(pageMedian / baselineMedian).toFixed(1)}`);
} finally {
  await browser.close();
}

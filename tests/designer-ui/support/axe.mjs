// axe-core, the accessibility checker, run inside the designer page under
// any driver that can evaluate a function in the page: the checker's script
// is handed to the page as text and run there once.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

const AXE_SOURCE = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// Critical and serious are the impacts that keep a person from using a
// control at all (no name, no keyboard, unreadable); every run checks the
// checker's whole default set of rules and reports these two.
const BLOCKING = ['critical', 'serious'];

/**
 * The critical and serious violations of the page as it stands, one line
 * each: the rule, its impact and the elements that break it, so a failing
 * test names every one at once.
 */
export async function blockingViolations(page) {
  await page.evaluate((source) => {
    if (window.axe === undefined) (0, eval)(source);
  }, AXE_SOURCE);
  return page.evaluate(async (impacts) => {
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
    return violations
      .filter((violation) => impacts.includes(violation.impact))
      .map(
        (violation) =>
          `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`,
      );
  }, BLOCKING);
}

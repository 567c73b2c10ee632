// axe-core's accessibility rules run in a page whose clock the test holds still: axe waits on
// timers between its steps, so it is given its own, which run at once from a message channel
// (the page's timers are the test clock's, and would never fire).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const AXE_SOURCE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const AXE = `(function () {
  const channel = new MessageChannel();
  const due = [];
  channel.port1.onmessage = () => due.shift()?.();
  const setTimeout = (call) => {
    due.push(call);
    channel.port2.postMessage(0);
    return 0;
  };
  const clearTimeout = () => {};
  ${AXE_SOURCE}
}).call(window);`;

// Every rule axe finds broken in the page as it stands ("rule: element, element..." per
// rule), all rules but those in `skip`.
export async function axeViolations(page, { skip = [] } = {}) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(AXE);
  return page.evaluate(async (skip) => {
    const rules = Object.fromEntries(skip.map((id) => [id, { enabled: false }]));
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'], rules });
    return violations.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  }, skip);
}

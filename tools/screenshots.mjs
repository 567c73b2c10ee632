// Pictures of every state a user meets (the states' walk of the browser tests: launch pages,
// the main screen in each mode, a running, dimmed, locked and finished session, the gesture
// guide, the help and text pages, the settings pages, the journal and heart pages, the night
// display), at each screen size and in each language, as PNG files named SIZE-LANGUAGE-STATE.png.
// For looking at, not a test.
//   node tools/screenshots.mjs [DIR] [--only WORD]
// DIR defaults to build-web/screenshots of the repository; --only keeps the states whose name
// holds WORD.
import { mkdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

import { launchBrowser } from '../tests/e2e/support/browser.mjs';
import { startServer } from '../tests/e2e/support/server.mjs';
import { LANGUAGES, SIZES, walkStates } from '../tests/e2e/support/states.mjs';

const { values, positionals } = parseArgs({ allowPositionals: true, options: { only: { type: 'string' } } });
const dir = positionals[0] ? resolve(positionals[0]) : fileURLToPath(new URL('../build-web/screenshots', import.meta.url));
await mkdir(dir, { recursive: true });

const fileName = (size, language, state) => `${size.name}-${language.name}-${state.replace(/[^a-z0-9]+/gi, '-')}.png`;

const server = await startServer();
const browser = await launchBrowser();
let shots = 0;
try {
  for (const size of SIZES) {
    for (const language of LANGUAGES) {
      await walkStates(browser, server, { size, language }, async (state, app) => {
        if (values.only && !state.includes(values.only)) return;
        await app.page.screenshot({ path: join(dir, fileName(size, language, state)) });
        shots++;
      });
    }
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`${shots} screenshots in ${dir}`);

// The server of the browser tests and the browser benchmark: the app's own static server
// (tools/web-server.mjs, as `make run` serves it) on 127.0.0.1 at a free port.
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer as serve } from '../../../tools/web-server.mjs';

const E2E_DIR = fileURLToPath(new URL('..', import.meta.url));

// The built web app: TOBREL_WEB_DIR, else build/web of the repository.
export const WEB_DIR = resolve(E2E_DIR, process.env.TOBREL_WEB_DIR ?? '../../build/web');

// Starts serving root (the web app by default); resolves once the port is open.
export function startServer({ root = WEB_DIR } = {}) {
  return serve({ root });
}

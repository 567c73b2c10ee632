// ESLint for the JS half of the web host (web/js), the browser tests and the benchmark.
import { readFileSync } from 'node:fs';

import js from '@eslint/js';

// The C functions the page may call are those the web host exports (underscore-prefixed
// in JS): a call to any other name is an error.
const bridge = readFileSync(new URL('../../src/platform/web/js_bridge.hpp', import.meta.url), 'utf8');
const exported = Object.fromEntries(
  [...bridge.matchAll(/\b(tobrel_web_\w+)\s*\(/g)].map((m) => ['_' + m[1], 'readonly']),
);

const browser = {
  window: 'readonly', document: 'readonly', navigator: 'readonly', console: 'readonly',
  performance: 'readonly', requestAnimationFrame: 'readonly', cancelAnimationFrame: 'readonly',
  localStorage: 'readonly', indexedDB: 'readonly', setTimeout: 'readonly', clearTimeout: 'readonly',
  self: 'readonly', caches: 'readonly', fetch: 'readonly', URL: 'readonly', Response: 'readonly',
  getComputedStyle: 'readonly', AudioContext: 'readonly', HTMLElement: 'readonly',
  CSS: 'readonly', Event: 'readonly', TextDecoder: 'readonly', Element: 'readonly', Node: 'readonly',
  ResizeObserver: 'readonly', MutationObserver: 'readonly', Navigator: 'readonly', DOMMatrixReadOnly: 'readonly', history: 'readonly',
  NodeFilter: 'readonly', PerformanceObserver: 'readonly', File: 'readonly', setInterval: 'readonly', EventTarget: 'readonly',
  DOMException: 'readonly', TextEncoder: 'readonly', BroadcastChannel: 'readonly', Storage: 'readonly',
  IDBFactory: 'readonly',
};

// What Emscripten gives a --js-library file.
const emscriptenLibrary = {
  mergeInto: 'readonly', LibraryManager: 'readonly', FS: 'readonly', IDBFS: 'readonly',
  UTF8ToString: 'readonly', stringToUTF8: 'readonly', lengthBytesUTF8: 'readonly',
  HEAPF32: 'readonly', HEAPF64: 'readonly', HEAP32: 'readonly', HEAPU8: 'readonly', HEAPU32: 'readonly',
  _malloc: 'readonly', _free: 'readonly',
  // The libraries' own shared objects ($TobrelX entries, linked by Emscripten).
  TobrelAudio: 'readonly', TobrelExport: 'readonly', TobrelFrame: 'readonly', TobrelHeart: 'readonly',
  TobrelHistory: 'readonly',
  TobrelInput: 'readonly', TobrelScreen: 'readonly', TobrelStorage: 'readonly', TobrelSystem: 'readonly',
  TobrelWidgets: 'readonly',
  // The page's own: the database connection its first script opens (web/js/early.js).
  tobrelDatabase: 'readonly',
  ...exported,
};

const node = {
  process: 'readonly', console: 'readonly', setTimeout: 'readonly', clearTimeout: 'readonly',
  URL: 'readonly', Buffer: 'readonly',
};

export default [
  { ignores: ['**/node_modules/**', 'build/**', 'build-*/**', 'third_party/**'] },
  js.configs.recommended,
  {
    files: ['web/js/library_*.js'],
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: { ...browser, ...emscriptenLibrary },
    },
    rules: {
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
      'no-empty': ['error', { allowEmptyCatch: true }],
    },
  },
  {
    files: ['web/js/app.js', 'web/js/early.js', 'web/sw.js', 'tests/e2e/bench/floor.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'script', globals: browser },
  },
  {
    files: ['tests/e2e/**/*.mjs', 'tests/e2e/eslint.config.js', 'tools/**/*.mjs'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: { ...node, ...browser } },
  },
];

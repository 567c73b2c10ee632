// Writes a gzip (FILE.gz) and a brotli (FILE.br) copy of each text and WebAssembly file of the
// built site, for servers that serve precompressed files (tools/web-server.mjs does); a copy
// that would not be smaller is not written. Node's own zlib: nothing to install.
//   node tools/compress-site.mjs SITE
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const COMPRESSIBLE = new Set(['.html', '.js', '.css', '.wasm', '.data', '.svg', '.webmanifest', '.json', '.xml', '.txt']);

function* files(folder) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) yield* files(path);
    else if (COMPRESSIBLE.has(extname(entry.name))) yield path;
  }
}

const site = process.argv[2];
if (!site || !statSync(site, { throwIfNoEntry: false })?.isDirectory()) {
  console.error('usage: node tools/compress-site.mjs SITE');
  process.exit(2);
}
let plain = 0;
let brotli = 0;
for (const file of files(site)) {
  const bytes = readFileSync(file);
  const copies = {
    '.gz': gzipSync(bytes, { level: 9 }),
    '.br': brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }),
  };
  for (const [suffix, copy] of Object.entries(copies)) {
    if (copy.length < bytes.length) writeFileSync(file + suffix, copy);
    else rmSync(file + suffix, { force: true });
  }
  plain += bytes.length;
  brotli += Math.min(bytes.length, copies['.br'].length);
}
console.log(`compressed copies: ${Math.round(plain / 1024)} KiB of files, ${Math.round(brotli / 1024)} KiB in brotli`);

// Puts the page's style sheet into the page itself, at build time: the first frame then needs
// no second request before it can paint. web/style.css stays the one source; in the built
// site, index.html holds it in a <style> element, allowed by its hash in the page's
// Content-Security-Policy, and the separate file is left out.
//   node tools/inline-style.mjs SITE
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { join } from 'node:path';

const LINK = '<link rel="stylesheet" href="style.css">';
const POLICY = "style-src 'self'";

const site = process.argv[2];
if (!site) {
  console.error('usage: node tools/inline-style.mjs SITE');
  process.exit(2);
}
const pagePath = join(site, 'index.html');
const sheetPath = join(site, 'style.css');
const page = readFileSync(pagePath, 'utf8');
// Each must be there exactly once: a page that changed shape fails the build rather than
// quietly loading without its style or with a policy that blocks it.
for (const [what, text] of [
  ['the style sheet link', LINK],
  ['the style policy', POLICY],
]) {
  if (page.split(text).length !== 2) {
    console.error(`tools/inline-style.mjs: ${pagePath} must hold ${what} "${text}" once`);
    process.exit(1);
  }
}
const sheet = readFileSync(sheetPath, 'utf8');
if (sheet.includes('</style')) {
  console.error(`tools/inline-style.mjs: ${sheetPath} holds "</style", which would end the element`);
  process.exit(1);
}
const hash = createHash('sha256').update(sheet, 'utf8').digest('base64');
const inlined = page.replace(POLICY, `${POLICY} 'sha256-${hash}'`).replace(LINK, () => `<style>${sheet}</style>`);
writeFileSync(pagePath, inlined);
rmSync(sheetPath);

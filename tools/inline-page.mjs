// Puts the page's style sheet and its first script into the page itself, at build time: the
// first frame then waits for no other file, and the first script runs at once. web/style.css
// and web/js/early.js stay the one source; in the built site, index.html holds them in a
// <style> and a <script> element, each allowed by its hash in the page's
// Content-Security-Policy, and the separate files are left out. A picture marked
// data-inline (the start control's, the largest the first frame shows) becomes a data:
// address of its own picture's file, so that the first frame paints it too; the later changes
// show it from the pictures' sheet (tools/picture-sheet.mjs, which runs after this).
//   node tools/inline-page.mjs SITE
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { join } from 'node:path';

const PARTS = [
  { file: 'style.css', tag: '<link rel="stylesheet" href="style.css">', element: 'style', policy: "style-src 'self'" },
  { file: 'js/early.js', tag: '<script src="js/early.js"></script>', element: 'script', policy: "script-src 'self'" },
];

function fail(message) {
  console.error(`tools/inline-page.mjs: ${message}`);
  process.exit(1);
}

const site = process.argv[2];
if (!site) {
  console.error('usage: node tools/inline-page.mjs SITE');
  process.exit(2);
}
const pagePath = join(site, 'index.html');
let page = readFileSync(pagePath, 'utf8');
for (const { file, tag, element, policy } of PARTS) {
  // Each must be there exactly once: a page that changed shape fails the build rather than
  // quietly loading without the part or with a policy that blocks it.
  for (const text of [tag, policy]) {
    if (page.split(text).length !== 2) fail(`${pagePath} must hold "${text}" once`);
  }
  const path = join(site, file);
  const text = readFileSync(path, 'utf8');
  if (text.toLowerCase().includes(`</${element}`)) fail(`${path} holds "</${element}", which would end the element`);
  const hash = createHash('sha256').update(text, 'utf8').digest('base64');
  page = page.replace(policy, `${policy} 'sha256-${hash}'`).replace(tag, () => `<${element}>${text}</${element}>`);
  rmSync(path);
}
page = page.replace(/ data-inline src="icons\/pictures\.svg#([a-z_]+)"/g, (marked, name) => {
  const svg = readFileSync(join(site, 'icons', `${name}.svg`), 'utf8').trim();
  return ` src="data:image/svg+xml,${encodeURIComponent(svg)}"`;
});
if (page.includes('data-inline')) fail(`${pagePath}: a data-inline picture must be one of "icons/pictures.svg#NAME"`);
writeFileSync(pagePath, page);

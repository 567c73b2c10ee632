// Puts the controls' pictures of the built site into one file, icons/pictures.svg, at build
// time: each picture of icons/ (drawn on a 24-unit square) becomes a view of that sheet, shown
// as "icons/pictures.svg#NAME". The browser keeps a document of its own for each SVG file the
// page shows, and each one costs the page's main thread a little after every task, a running
// session's every frame included: one sheet costs about what one picture does. Each picture
// keeps its own square in the sheet, 48 units from the next, so that a view shows it alone and
// draws it as its own file would. The app's own icons, which the manifest names, stay files;
// the pictures' files (web/icons/ keeps them as the sources) are left out of the site.
//   node tools/picture-sheet.mjs SITE
import { readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const SVG = '<svg xmlns="http://www.w3.org/2000/svg" ';
const SQUARE = 'viewBox="0 0 24 24" ';
const SPACING = 48;

function fail(message) {
  console.error(`tools/picture-sheet.mjs: ${message}`);
  process.exit(1);
}

const site = process.argv[2];
if (!site) {
  console.error('usage: node tools/picture-sheet.mjs SITE');
  process.exit(2);
}
const folder = join(site, 'icons');
const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
const appIcons = new Set(manifest.icons.map((icon) => icon.src));
const files = readdirSync(folder)
  .filter((file) => file.endsWith('.svg') && file !== 'pictures.svg' && !appIcons.has(`icons/${file}`))
  .sort();

const views = [];
const pictures = [];
files.forEach((file, index) => {
  const name = file.slice(0, -'.svg'.length);
  if (!/^[a-z0-9_]+$/.test(name)) fail(`icons/${file}: a picture's name is made of lower-case letters, digits and "_"`);
  const svg = readFileSync(join(folder, file), 'utf8').trim();
  // Drawn as an inner square of the sheet, with the same attributes as its own root.
  if (!svg.startsWith(SVG + SQUARE) || !svg.endsWith('</svg>')) fail(`icons/${file} must begin with '${SVG + SQUARE}'`);
  const x = index * SPACING;
  views.push(`<view id="${name}" viewBox="${x} 0 24 24"/>`);
  pictures.push(`<svg x="${x}" width="24" height="24" ${svg.slice(SVG.length)}`);
  rmSync(join(folder, file));
});
// Without a view (a name the sheet does not hold) it shows an empty square, as a missing file
// would show nothing.
writeFileSync(
  join(folder, 'pictures.svg'),
  `${SVG}viewBox="-${SPACING} 0 24 24">\n${views.join('\n')}\n${pictures.join('\n')}\n</svg>\n`,
);

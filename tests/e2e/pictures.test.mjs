// The controls' pictures come from one sheet of the site (icons/pictures.svg): each view of it
// must draw exactly what the picture's own file (web/icons/NAME.svg) draws, at the sizes the
// page shows pictures at, as an image and as a mask.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { test } from 'node:test';

import { newPhonePage } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';

const ICONS = new URL('../../web/icons/', import.meta.url);
const manifest = JSON.parse(readFileSync(new URL('../../web/manifest.webmanifest', import.meta.url), 'utf8'));
const APP_ICONS = new Set(manifest.icons.map((icon) => icon.src));
const PICTURES = readdirSync(ICONS)
  .filter((file) => file.endsWith('.svg') && !APP_ICONS.has(`icons/${file}`))
  .map((file) => file.slice(0, -'.svg'.length));
// How the page shows its pictures, in CSS pixels: as images (a panel's link and a row's arrow,
// a bar's control, the start control) and as masks of the ink's colour (the mode faces).
const WAYS = [
  { kind: 'img', side: 22 },
  { kind: 'img', side: 26 },
  { kind: 'img', side: 34 },
  { kind: 'mask', side: 28 },
];

const suite = browserSuite();

// A page of the site's origin with one place for each way of showing a picture. A picture drawn
// at another place may differ in a few edge pixels (its coordinates round otherwise), so both
// drawings of a picture are made at the same place, one after the other.
const PAGE = `<!doctype html><style>body{margin:0;background:#10182a}div{display:flex}span{display:block;background:#e8eef6;mask:center / contain no-repeat}</style>${WAYS.map(
  ({ kind, side }) => `<div id="${kind}-${side}" style="width:${side}px;height:${side}px"></div>`,
).join('')}`;

function fileAddress(name) {
  return `data:image/svg+xml,${encodeURIComponent(readFileSync(new URL(`${name}.svg`, ICONS), 'utf8').trim())}`;
}

// The place's drawing of the picture at `address` (a new element, which shows nothing until its
// picture has come), or of nothing. The picture loads and decodes in real time, so the place is
// watched (with seconds of margin) until it draws something and two looks agree.
async function drawing(tab, { kind, side }, address, blank = null) {
  const place = tab.locator(`#${kind}-${side}`);
  await place.evaluate(
    (el, { kind, side, address }) => {
      const picture = document.createElement(kind === 'img' ? 'img' : 'span');
      picture.style.cssText = `width:${side}px;height:${side}px`;
      if (!address) picture.style.visibility = 'hidden';
      else if (kind === 'img') picture.src = address;
      else picture.style.maskImage = `url("${address}")`;
      el.replaceChildren(picture);
    },
    { kind, side, address },
  );
  if (!address) return place.screenshot();
  const deadline = Date.now() + 15000;
  let last = null;
  for (;;) {
    const shot = await place.screenshot();
    if (last && shot.equals(last) && !shot.equals(blank)) return shot;
    if (Date.now() > deadline) throw new Error(`${address.slice(0, 60)} drew nothing at ${kind}-${side}`);
    last = shot;
    await tab.waitForTimeout(50);
  }
}

test("each view of the pictures sheet draws what the picture's own file draws", async () => {
  assert.ok(PICTURES.length > 20, 'the pictures of web/icons');
  const session = await newPhonePage(suite.browser, suite.server.origin);
  try {
    const address = suite.server.url('/pictures-check.html');
    await session.page.route(address, (route) => route.fulfill({ contentType: 'text/html', body: PAGE }));
    await session.page.goto(address);
    for (const way of WAYS) {
      const blank = await drawing(session.page, way, null);
      for (const name of PICTURES) {
        const sheet = await drawing(session.page, way, `icons/pictures.svg#${name}`, blank);
        const own = await drawing(session.page, way, fileAddress(name), blank);
        assert.ok(sheet.equals(own), `${name} as ${way.kind === 'img' ? 'an image' : 'a mask'} of ${way.side} px`);
      }
    }
  } finally {
    await session.context.close();
  }
});

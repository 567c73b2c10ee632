// The screen's layout at the sizes a phone is used at (upright, small, on its side), in both
// languages: the gesture guide's captions and a message cover none of the figures and controls,
// the captions and the rhythm's keep each number on the line of its unit, the rhythm's texts
// stand apart; a drop-down shows its whole choice inside the screen; the text panels' buttons
// and the settings pages' headers keep their place from page to page; the start control stands
// at the middle of its bar, every bar target at least 44 px; a strap's figures find room under
// the rhythm; on its side the breather takes most of the height, and nothing overlaps it or
// anything else, the lock screen's slider included.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { installStrap } from './support/bluetooth.mjs';
import { LANGUAGES, SIZES, styleAnimationsEnded } from './support/states.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();
// Long enough for any slide or fade of the core's to end.
const SETTLE_MS = 1200;

async function press(app, name) {
  await app.tap(name);
  await app.advance(SETTLE_MS);
}

// Goes from mode `from` to mode `to` with the mode selector (the current mode's button unfolds
// it), closing the page a mode shows the first time.
async function chooseMode(app, from, to) {
  await press(app, `${from}ModeButton`);
  await press(app, `${to}ModeButton`);
  if (await app.panelOpen('infoPanel')) await press(app, 'infoPanelCenterBttn');
}

// In the page: the boxes of what the main screen shows, each {name, x, y, right, bottom}: a
// text by the lines it takes, a control or a bar whole. Hidden or undrawn things are left out.
function shownBoxes() {
  const seen = (el) => {
    if (el.closest('[hidden]') || getComputedStyle(el).visibility === 'hidden') return false;
    const box = el.getBoundingClientRect();
    return box.width > 0 && box.height > 0;
  };
  const plain = (r) => ({ x: r.left, y: r.top, right: r.right, bottom: r.bottom });
  const boxes = [];
  for (const el of document.querySelectorAll('[data-widget="topHUD"] button, [data-widget="hud"] button')) {
    // The folded mode selector shows the current mode's button alone (the others lie under it).
    if (el.closest('[data-widget="modeSelector"]')) continue;
    if (seen(el)) boxes.push({ name: el.dataset.widget, ...plain(el.getBoundingClientRect()) });
  }
  const selector = document.querySelector('[data-widget="modeSelector"]');
  boxes.push({ name: 'modeSelector', ...plain(selector.getBoundingClientRect()) });
  for (const part of document.querySelectorAll('.progress, .heart-trace')) {
    if (seen(part)) boxes.push({ name: part.getAttribute('class'), ...plain(part.getBoundingClientRect()) });
  }
  const texts = ['counterText', 'durationText', 'leftLabelText', 'leftText', 'centerLabelText', 'centerText'];
  for (const name of [...texts, 'rightLabelText', 'rightText', 'heartRateText', 'heartSwingText']) {
    const el = document.querySelector(`[data-widget="${name}"]`);
    if (!seen(el) || el.textContent.trim() === '') continue;
    const range = document.createRange();
    range.selectNodeContents(el);
    for (const line of range.getClientRects()) if (line.width > 0) boxes.push({ name, ...plain(line) });
  }
  return boxes;
}

// In the page: the lines of the texts `selector` finds that show (the gesture guide's captions,
// the rhythm's), and the places where a number and its unit (or, in French, a colon and the word
// before it) fall on two lines.
function textLines(selector) {
  const lines = [];
  const split = [];
  const together = /(?:±[\s\u00a0])?\d+(?:[.,]\d+)?[\s\u00a0](?:min|s|breaths\/min|resp\.\/min)(?![\w/])|\S[\s\u00a0][:;]/g;
  for (const p of document.querySelectorAll(selector)) {
    if (p.closest('[hidden]') || p.textContent === '') continue;
    const text = p.firstChild;
    const range = document.createRange();
    range.selectNodeContents(p);
    for (const line of range.getClientRects()) {
      if (line.width > 0) lines.push({ name: p.dataset.widget, x: line.left, y: line.top, right: line.right, bottom: line.bottom });
    }
    for (const match of p.textContent.matchAll(together)) {
      range.setStart(text, match.index);
      range.setEnd(text, match.index + match[0].length);
      const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
      if (tops.size > 1) split.push(`${p.dataset.widget}: "${match[0]}"`);
    }
  }
  return { lines, split };
}

const overlap = (a, b) => a.x < b.right - 0.5 && b.x < a.right - 0.5 && a.y < b.bottom - 0.5 && b.y < a.bottom - 0.5;
const describe = (box) => `${box.name} [${[box.x, box.y, box.right, box.bottom].map(Math.round)}]`;

// Pairs of boxes that overlap (the lines of one text may touch).
function overlaps(boxes, others) {
  const found = [];
  for (const a of boxes) for (const b of others) if (a.name !== b.name && overlap(a, b)) found.push(`${describe(a)} / ${describe(b)}`);
  return found;
}

// Pairs of texts on one line that stand closer than `gap` px side by side.
function crowded(boxes, gap) {
  const found = [];
  for (const a of boxes) {
    for (const b of boxes) {
      const oneLine = a.y < b.bottom - 0.5 && b.y < a.bottom - 0.5;
      if (a.name < b.name && oneLine && a.x < b.right + gap && b.x < a.right + gap) found.push(`${describe(a)} / ${describe(b)}`);
    }
  }
  return found;
}

function outside(boxes, { width, height }) {
  return boxes.filter((b) => b.x < -0.5 || b.y < -0.5 || b.right > width + 0.5 || b.bottom > height + 0.5).map(describe);
}

for (const size of SIZES) {
  for (const language of LANGUAGES) {
    const where = `at ${size.name} in ${language.name}`;
    const open = () => suite.open({ locale: language.locale, viewport: size.viewport });

    test(`the gesture guide's captions cover no figure or control, and they and the rhythm's keep numbers with their units, the rhythm's texts apart ${where}`, async () => {
      const app = await open();
      let current = 'normal';
      for (const mode of ['normal', 'target', 'advanced']) {
        if (mode !== current) await chooseMode(app, current, mode);
        current = mode;
        const rhythm = await app.page.evaluate(textLines, '.freq-hud .caption');
        assert.deepEqual(rhythm.split, [], `${mode}: a number of the rhythm's apart from its unit`);
        const rate = (await app.page.evaluate(shownBoxes)).filter((b) => /^(left|center|right)(Label)?Text$/.test(b.name));
        assert.deepEqual(crowded(rate, 6), [], `${mode}: the rhythm's texts crowded`);
        await press(app, 'helpLayerButton');
        const hud = await app.page.evaluate(shownBoxes);
        const { lines, split } = await app.page.evaluate(textLines, '.help-background p');
        assert.ok(lines.length >= 5, `${mode}: ${lines.length} lines`);
        assert.deepEqual(overlaps(lines, hud), [], `${mode}: a caption over the screen's figures or controls`);
        assert.deepEqual(outside(lines, size.viewport), [], `${mode}: a caption beyond the screen`);
        assert.deepEqual(split, [], `${mode}: a number apart from its unit`);
        await press(app, 'helpLayerFullScreenButton');
      }
    });

    test(`a message covers no figure or control ${where}`, async () => {
      const app = await open();
      // A session of a minute, run to its end, which a message tells.
      for (let minute = 5; minute > 1; minute--) await app.page.keyboard.press('ArrowLeft');
      await press(app, 'startBttn');
      await app.advance(61000);
      await styleAnimationsEnded(app.page);
      const message = await app.widget('messageBox').evaluate((el) => {
        const box = el.getBoundingClientRect();
        return { name: 'messageBox', x: box.left, y: box.top, right: box.right, bottom: box.bottom, shown: el.style.opacity };
      });
      assert.equal(message.shown, '1', 'the message shows');
      const hud = await app.page.evaluate(shownBoxes);
      assert.deepEqual(overlaps([message], hud), []);
      assert.deepEqual(outside([message], size.viewport), []);
    });

    test(`a settings drop-down shows its whole choice inside the screen ${where}`, async () => {
      const app = await open();
      await press(app, 'settingsButton');
      for (const [page, back, list] of [
        [null, null, 'sessionUIDropdown'],
        ['audioButton', 'audioBackButton', 'soundsetDropdown'],
      ]) {
        if (page) await press(app, page);
        await styleAnimationsEnded(app.page);
        const { box, needed } = await app.widget(list).evaluate((el) => {
          const box = el.getBoundingClientRect();
          // The width the list takes when nothing limits it: its longest choice and its arrow.
          const { maxWidth, width } = el.style;
          el.style.maxWidth = 'none';
          el.style.width = 'max-content';
          const needed = el.getBoundingClientRect().width;
          Object.assign(el.style, { maxWidth, width });
          return { box: { x: box.left, y: box.top, right: box.right, bottom: box.bottom }, needed };
        });
        assert.ok(box.right - box.x >= needed - 0.5, `${list} is ${box.right - box.x} px wide, its choices need ${needed}`);
        assert.deepEqual(outside([{ name: list, ...box }], size.viewport), []);
        if (back) await press(app, back);
      }
    });

    test(`the text panels' buttons and the settings pages' headers keep their place ${where}`, async () => {
      const app = await suite.open({ locale: language.locale, viewport: size.viewport, keepWelcome: true });
      const place = async (name) => {
        await styleAnimationsEnded(app.page);
        const box = await app.widget(name).boundingBox();
        return `${Math.round(box.x)},${Math.round(box.y)} ${Math.round(box.width)}x${Math.round(box.height)}`;
      };
      const okButtons = { welcome: await place('infoPanelCenterBttn') };
      await press(app, 'infoPanelCenterBttn');
      await press(app, 'helpButton');
      for (const page of [1, 2, 3, 4]) {
        okButtons[`help page ${page}`] = await place('infoPanelCenterBttn');
        if (page > 1) okButtons[`help page ${page}, back`] = await place('infoPanelLeftBttn');
        if (page < 4) okButtons[`help page ${page}, next`] = await place('infoPanelRightBttn');
        if (page < 4) await press(app, 'infoPanelRightBttn');
      }
      await press(app, 'infoPanelCenterBttn');
      await press(app, 'settingsButton');
      await press(app, 'privacyPolicyButton');
      okButtons.privacy = await place('privacyPanelCenterBttn');
      const ok = okButtons.welcome;
      const back = okButtons['help page 2, back'];
      const next = okButtons['help page 1, next'];
      for (const [page, at] of Object.entries(okButtons)) {
        const expected = page.endsWith('back') ? back : page.endsWith('next') ? next : ok;
        assert.equal(at, expected, `${page}'s button`);
      }

      await press(app, 'privacyPanelCenterBttn');
      await press(app, 'settingsButton');
      const headers = { main: [await place('settingsCloseButton'), await place('label_settings')] };
      for (const [button, backButton, title] of [
        ['audioButton', 'audioBackButton', 'audioTitle'],
        ['displayButton', 'displayBackButton', 'displayTitle'],
        ['vibrationsButton', 'vibrationsBackButton', 'vibrationsTitle'],
      ]) {
        await press(app, button);
        headers[button] = [await place(backButton), await place(title)];
        await press(app, backButton);
      }
      const top = (at) => at.split(/[, ]/)[1];
      for (const [page, [control, title]] of Object.entries(headers)) {
        assert.equal(top(control), top(headers.audioButton[0]), `${page}'s header control`);
        assert.equal(top(title), top(headers.audioButton[1]), `${page}'s title`);
        if (page !== 'main') assert.equal(control, headers.audioButton[0], `${page}'s back button`);
      }
    });

    test(`the journal page with its three buttons keeps its texts and buttons inside its card ${where}`, async () => {
      const app = await open();
      // A session of a minute, paused and stopped: the page offers export and deletion too.
      await press(app, 'startBttn');
      await app.advance(61000);
      await app.finger.drag({ x: size.viewport.width * 0.4, y: size.viewport.height * 0.6 }, { x: 0, y: 0 }, 0);
      await press(app, 'startBttn');
      await press(app, 'stopBttn');
      await press(app, 'journalButton');
      await styleAnimationsEnded(app.page);
      const { card, parts } = await app.page.evaluate(() => {
        const plain = (el) => {
          const r = el.getBoundingClientRect();
          return { name: el.dataset.widget, x: r.left, y: r.top, right: r.right, bottom: r.bottom };
        };
        const group = document.querySelector('[data-widget="journalPanelGroup"]');
        const shown = [...group.querySelectorAll('[data-widget]')].filter((el) => !el.closest('[hidden]') && el.getClientRects().length > 0);
        // A text's own width, which its box may hide when it overflows.
        const texts = shown.filter((el) => el.matches('p, h2, h3, span')).map((el) => {
          const range = document.createRange();
          range.selectNodeContents(el);
          return { ...plain(el), ...(({ left, right }) => ({ x: left, right }))(range.getBoundingClientRect()) };
        });
        return { card: plain(group), parts: [...shown.filter((el) => el.matches('button')).map(plain), ...texts] };
      });
      assert.ok(parts.some((b) => b.name === 'journalPanelRightBttnText' && b.right > b.x), 'the page offers deletion');
      const beyond = parts.filter((b) => b.x < card.x - 0.5 || b.right > card.right + 0.5).map(describe);
      assert.deepEqual(beyond, [], `beyond the card ${describe(card)}`);
    });

    test(`the start control stands at the middle of its bar and every bar target is at least 44 px ${where}`, async () => {
      const app = await open();
      const { start, bar, small } = await app.page.evaluate(() => {
        const box = (el) => el.getBoundingClientRect();
        const buttons = [...document.querySelectorAll('[data-widget="topHUD"] button, [data-widget="hud"] > * button, [data-widget="startBttn"]')];
        const shown = buttons.filter((el) => !el.closest('[hidden]') && box(el).width > 0);
        return {
          start: box(document.querySelector('[data-widget="startBttn"]')),
          bar: box(document.querySelector('[data-widget="hudArea"]')),
          small: shown.filter((el) => box(el).width < 44 || box(el).height < 44).map((el) => el.dataset.widget),
        };
      });
      assert.deepEqual(small, []);
      // Upright the bar runs across the screen; on its side, along the screen's height.
      const [from, length] = size.viewport.width > size.viewport.height ? ['y', 'height'] : ['x', 'width'];
      const middle = (b) => b[from] + b[length] / 2;
      assert.ok(Math.abs(middle(start) - middle(bar)) <= 1, `the start control's middle ${middle(start)}, the bar's ${middle(bar)}`);
    });
  }
}

// The breather's largest outline, and the boxes that come within its circle.
async function overTheBreather(app, boxes) {
  const ring = await app.widget('breatherMax').boundingBox();
  const centre = { x: ring.x + ring.width / 2, y: ring.y + ring.height / 2 };
  const nearest = (b) => Math.hypot(Math.max(b.x - centre.x, 0, centre.x - b.right), Math.max(b.y - centre.y, 0, centre.y - b.bottom));
  return { ring, centre, over: boxes.filter((b) => nearest(b) < ring.width / 2).map(describe) };
}

for (const size of SIZES) {
  test(`a connected strap's figures under the rhythm overlap nothing at ${size.name}`, async () => {
    const app = await suite.open({ locale: 'fr-FR', viewport: size.viewport, initScripts: [installStrap] });
    await app.tap('heartButton');
    await app.tap('heartConnectButton');
    await app.advance(100);
    await press(app, 'heartCloseButton');
    for (let beat = 0; beat < 8; beat++) {
      await app.page.evaluate(() => window.testStrap.notifyBeats(60, [1000]));
      await app.advance(1000);
    }
    const hud = await app.page.evaluate(shownBoxes);
    assert.ok(hud.some((b) => b.name === 'heartRateText'), 'the strap shows its rate');
    assert.deepEqual(overlaps(hud, hud), []);
    assert.deepEqual(outside(hud, size.viewport), []);
    assert.deepEqual((await overTheBreather(app, hud)).over, []);
  });
}

for (const language of LANGUAGES) {
  const viewport = { width: 844, height: 390 };
  test(`on its side the breather takes most of the height, beside the rhythm, and nothing overlaps in ${language.name}`, async () => {
    const app = await suite.open({ locale: language.locale, viewport });
    let current = 'normal';
    for (const mode of ['normal', 'target', 'advanced']) {
      if (mode !== current) await chooseMode(app, current, mode);
      current = mode;
      const hud = await app.page.evaluate(shownBoxes);
      const { ring, centre, over } = await overTheBreather(app, hud);
      // The breather's largest size, its outline.
      assert.ok(ring.height >= 0.8 * viewport.height, `${mode}: the breather's largest size is ${ring.height} px`);
      const radius = ring.width / 2;
      assert.deepEqual(over, [], `${mode}: over the breather`);
      assert.deepEqual(overlaps(hud, hud), [], `${mode}: overlapping`);
      assert.deepEqual(outside(hud, viewport), [], `${mode}: beyond the screen`);
      // The rhythm stands beside the breather, not out at the screen's edge.
      const rate = hud.filter((b) => /^(left|center|right)(Label)?Text$/.test(b.name));
      const gap = centre.x - radius - Math.max(...rate.map((b) => b.right));
      assert.ok(gap >= 0 && gap <= 0.12 * viewport.width, `${mode}: the rate is ${gap} px from the breather`);
    }
    // The lock screen's slider stands beside the breather too.
    await press(app, 'startBttn');
    await press(app, 'lockButton');
    const unlock = await app.page.evaluate(() => {
      const box = document.querySelector('.unlock').getBoundingClientRect();
      return { name: 'unlock', x: box.left, y: box.top, right: box.right, bottom: box.bottom };
    });
    assert.deepEqual((await overTheBreather(app, [unlock])).over, [], 'the unlock slider over the breather');
    assert.deepEqual(outside([unlock], viewport), [], 'the unlock slider beyond the screen');
  });
}

// What a screen reader finds, checked by axe-core in every state a user meets, at each
// screen size and in each language: no rule broken anywhere. And what the checks cannot see:
// the dialogs' names, the help's headings, the on/off buttons' states, the words for values
// that read badly, and the announcements a reader hears without asking.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { axeViolations } from './support/axe.mjs';
import { LANGUAGES, SIZES, walkStates } from './support/states.mjs';
import { stringOf } from './support/strings.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();

for (const size of SIZES) {
  for (const language of LANGUAGES) {
    test(`axe finds nothing wrong in any state at ${size.name} in ${language.name}`, async () => {
      const found = [];
      let states = 0;
      await walkStates(suite.browser, suite.server, { size, language }, async (state, app) => {
        states++;
        for (const violation of await axeViolations(app.page)) {
          found.push(`[${state}] ${violation}`);
        }
      });
      assert.ok(states >= 31, `only ${states} states`);
      assert.deepEqual(found, []);
    });
  }
}

const FRAME_MS = 16;

test('each dialog is named by its title, which is a heading however long it is', async () => {
  const app = await suite.open({ locale: 'fr-FR', viewport: { width: 320, height: 568 } });
  await app.tap('helpButton');
  const named = await app.page.evaluate(() => {
    const dialog = document.querySelector('[data-widget="infoPanel"]');
    const title = document.getElementById(dialog.getAttribute('aria-labelledby'));
    return { tag: title.tagName, title: title.textContent, body: dialog.querySelector('.panel-text').textContent };
  });
  assert.equal(named.tag, 'H2');
  assert.ok(named.title.startsWith('Aide 1 sur 4'), named.title);
  assert.ok(!named.body.includes(named.title));
  // The title is a block of its own: however many lines it wraps to, each has the heading's look.
  assert.equal(await app.widget('infoPanelTitle').evaluate((el) => getComputedStyle(el).fontWeight), '600');
});

test('the on/off buttons say whether they are on', async () => {
  const app = await suite.open();
  for (const [button, on] of [
    ['audioSwitchButton', 'true'],
    ['vibrationButton', 'true'],
    ['nightDisplayButton', 'false'],
  ]) {
    assert.equal(await app.widget(button).getAttribute('aria-pressed'), on, button);
    await app.tap(button);
    if (await app.panelOpen('infoPanel')) await app.tap('infoPanelCenterBttn');
    assert.equal(await app.widget(button).getAttribute('aria-pressed'), on === 'true' ? 'false' : 'true', button);
  }
});

test('a settled change of the rhythm or the length is announced once, and so is the end of a session', async () => {
  const app = await suite.open();
  const announcement = app.widget('announcement');
  assert.equal(await announcement.getAttribute('aria-live'), 'polite');
  await app.page.keyboard.press('ArrowUp');
  await app.advance(FRAME_MS);
  await app.swipe('up');
  await app.advance(500);
  assert.equal(await announcement.textContent(), '');
  await app.advance(1000);
  assert.equal(await announcement.textContent(), '6 breaths per minute');
  await app.page.keyboard.press('ArrowLeft');
  await app.advance(1200);
  assert.equal(await announcement.textContent(), 'Session length 4 minutes');

  // The end of a session is told by its message, in the toast, a live region too.
  await app.tap('startBttn');
  await app.advance(4 * 60 * 1000 + 500);
  assert.equal(await app.widget('messageBox').getAttribute('aria-live'), 'polite');
  assert.equal(await app.text('messageText'), stringOf('English', 'msg_session_complete').replace('{0}', '4 minutes'));
});

test("Target mode's arrow and steady part, and Advanced mode's seconds, are read in words", async () => {
  const app = await suite.open();
  const spoken = (name) =>
    app.page.evaluate((n) => {
      const el = document.querySelector(`[data-widget="${n}"]`);
      const twin = el.nextElementSibling?.dataset.spokenFor === n ? el.nextElementSibling : null;
      return { hidden: el.getAttribute('aria-hidden'), words: twin?.textContent ?? null };
    }, name);
  const choose = async (name) => {
    await app.tap(name);
    await app.advance(1200);
  };
  await choose('normalModeButton');
  await choose('targetModeButton');
  await choose('infoPanelCenterBttn');
  assert.deepEqual(await spoken('centerText'), { hidden: 'true', words: 'to' });
  assert.deepEqual(await spoken('durationText'), { hidden: 'true', words: '5 minutes, plus 1 minute steady' });
  await choose('targetModeButton');
  await choose('advancedModeButton');
  await choose('infoPanelCenterBttn');
  assert.deepEqual(await spoken('leftText'), { hidden: 'true', words: '5 seconds' });
  // The arrow is gone with Target mode, and so are its words.
  assert.equal(await app.widget('centerText').isHidden(), true);
  assert.equal(
    await app.page.evaluate(() => document.querySelector('[data-spoken-for="centerText"]')?.hidden ?? true),
    true,
  );
});

test('the gesture guide lets a reader find only the current mode’s captions', async () => {
  const app = await suite.open();
  await app.tap('helpLayerButton');
  const exposed = await app.page.evaluate(() =>
    ['normalHelpOverlay', 'targetHelpOverlay', 'advancedHelpOverlay'].map(
      (n) => document.querySelector(`[data-widget="${n}"]`).checkVisibility(),
    ),
  );
  assert.deepEqual(exposed, [true, false, false]);
});

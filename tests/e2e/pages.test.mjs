// The text pages a user meets: the welcome of a first launch (in both languages), the
// paged help, the news after an update, and the toast that says where a shared text went.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { stringOf } from './support/strings.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();


for (const [locale, language, title] of [
  ['en-US', 'English', 'Welcome to Tobrel'],
  ['fr-FR', 'French', 'Bienvenue dans Tobrel'],
]) {
  test(`a first launch in ${language} greets with the welcome, once`, async () => {
    const app = await suite.open({ locale, keepWelcome: true });
    assert.equal(await app.panelOpen('infoPanel'), true);
    assert.ok((await app.text('infoPanelTitle')).startsWith(title));
    assert.equal(await app.text('infoPanelCenterBttnText'), stringOf(language, 'ok'));
    assert.equal(await app.widget('infoPanelLeftBttn').isDisabled(), true);
    // The page is a dialog: it has the focus, and the screen behind it is out of reach.
    assert.equal(await app.focusedWidget(), 'infoPanelScroll');
    assert.equal(await app.widget('startBttn').evaluate((el) => el.closest('[inert]') !== null), true);

    await app.tap('infoPanelCenterBttn');
    assert.equal(await app.panelOpen('infoPanel'), false);
    await app.swipe('up');
    assert.equal(await app.text('centerText'), language === 'French' ? '5,75' : '5.75');

    await app.reload();
    assert.equal(await app.panelOpen('infoPanel'), false);
  });
}

test('the help reads page by page, and Escape closes it back to its button', async () => {
  const app = await suite.open();
  await app.widget('helpButton').focus();
  await app.page.keyboard.press('Enter');
  await app.advance(16);
  assert.equal(await app.panelOpen('infoPanel'), true);
  assert.ok((await app.text('infoPanelTitle')).startsWith('Help 1 of 4'));
  assert.equal(await app.widget('infoPanelLeftBttn').isDisabled(), true);
  for (const page of [2, 3, 4]) {
    await app.tap('infoPanelRightBttn');
    assert.ok((await app.text('infoPanelTitle')).startsWith(`Help ${page} of 4`));
  }
  assert.equal(await app.widget('infoPanelRightBttn').isDisabled(), true);
  assert.equal(await app.text('infoPanelLeftBttnText'), 'Back');

  await app.page.keyboard.press('Escape');
  await app.advance(16);
  assert.equal(await app.panelOpen('infoPanel'), false);
  assert.equal(await app.focusedWidget(), 'helpButton');
  // Opened again, the help is where the user left it.
  await app.tap('helpButton');
  assert.ok((await app.text('infoPanelTitle')).startsWith('Help 4 of 4'));
});

test("the browser's back (a phone's back gesture) closes a page, not the app", async () => {
  const app = await suite.open();
  const appUrl = app.page.url();
  await app.tap('helpButton');
  assert.equal(await app.panelOpen('infoPanel'), true);
  await app.page.goBack();
  await app.advance(32);
  assert.equal(await app.panelOpen('infoPanel'), false);
  assert.equal(app.page.url(), appUrl);
  // Closed with its button, a page leaves no entry behind: back leaves the app as usual.
  await app.tap('helpButton');
  await app.tap('infoPanelCenterBttn');
  await app.advance(32);
  assert.equal(await app.page.evaluate(() => history.state?.tobrelPanel ?? false), false);
  assert.equal(await app.panelOpen('infoPanel'), false);
});

test('the first launch after an update shows the news, once', async () => {
  const app = await suite.open();
  await app.reloadWithStoredFileEdited('UserSettings.xml', '<VersionNumber>Tobrel 3.2<', '<VersionNumber>Tobrel 3.1<');
  assert.equal(await app.panelOpen('infoPanel'), true);
  assert.ok((await app.text('infoPanelTitle')).startsWith('What is new in Tobrel 3.2'));
  await app.tap('infoPanelCenterBttn');
  await app.hide();
  await app.reload();
  assert.equal(await app.panelOpen('infoPanel'), false);
});

test('the sixth launch asks for a review, and "later" asks again at the tenth', async () => {
  const app = await suite.open();
  const reviewAt = [];
  for (let launch = 2; launch <= 10; launch++) {
    await app.reload();
    if (!(await app.panelOpen('infoPanel'))) continue;
    reviewAt.push(launch);
    assert.ok((await app.text('infoPanelText')).length > 0);
    const labels = [];
    for (const side of ['Left', 'Center', 'Right']) labels.push(await app.text(`infoPanel${side}BttnText`));
    assert.deepEqual(labels, ['No', 'Later', 'Yes']);
    await app.tap('infoPanelCenterBttn'); // later
  }
  assert.deepEqual(reviewAt, [6, 10]);
});

test('sharing without a share sheet says where the text went', async () => {
  const app = await suite.open();
  // A browser without Web Share whose clipboard takes the text.
  await app.page.evaluate(() => {
    delete Navigator.prototype.share;
    window.copied = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: (text) => (window.copied.push(text), Promise.resolve()) },
    });
  });
  await app.tap('startBttn');
  await app.advance(1000);
  await app.tap('startBttn');
  await app.tap('shareBttn');
  await app.widget('messageText').filter({ hasText: 'Text copied to the clipboard.' }).waitFor();
  assert.match((await app.page.evaluate(() => window.copied))[0], /^I take a few minutes/);
  await app.advance(300);
  assert.equal(Number(await app.widget('messageBox').evaluate((el) => el.style.opacity)), 1);
  assert.equal(await app.widget('messageBox').getAttribute('aria-live'), 'polite');
  // Two seconds after it came, it has gone.
  await app.advance(2000);
  assert.equal(Number(await app.widget('messageBox').evaluate((el) => el.style.opacity)), 0);
});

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

test('Next to the last help page and Back to the first, from the keyboard, leave the focus in the help', async () => {
  const app = await suite.open();
  await app.widget('helpButton').focus();
  await app.page.keyboard.press('Enter');
  await app.advance(16);
  // Next, then Back: each goes off on the page at its end, and the page's text has the focus,
  // as when the help opened.
  for (const [button, pages] of [
    ['infoPanelRightBttn', [2, 3, 4]],
    ['infoPanelLeftBttn', [3, 2, 1]],
  ]) {
    await app.widget(button).focus();
    for (const page of pages) {
      await app.page.keyboard.press('Enter');
      await app.advance(16);
      assert.ok((await app.text('infoPanelTitle')).startsWith(`Help ${page} of 4`));
    }
    assert.equal(await app.widget(button).isDisabled(), true);
    assert.equal(await app.focusedWidget(), 'infoPanelScroll');
  }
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
  assert.equal(await app.page.evaluate(() => history.state?.tobrelDepth ?? 0), 0);
  assert.equal(await app.panelOpen('infoPanel'), false);
});

// The three ways a user closes a page.
const CLOSINGS = {
  button: (app, name) => app.tap(name),
  escape: async (app) => {
    await app.page.keyboard.press('Escape');
    await app.advance(32);
  },
  back: async (app) => {
    await app.page.goBack();
    await app.advance(32);
  },
};

for (const [way, close] of Object.entries(CLOSINGS)) {
  test(`the privacy page, opened from the settings, closes back to the app (${way})`, async () => {
    const app = await suite.open();
    const appUrl = app.page.url();
    await app.tap('settingsButton');
    await app.advance(400);
    await app.tap('privacyPolicyButton');
    assert.equal(await app.panelOpen('privacyPanel'), true);
    assert.equal(await app.page.evaluate(() => history.state?.tobrelDepth), 1);
    await close(app, 'privacyPanelCenterBttn');
    await app.advance(400);
    assert.equal(await app.panelOpen('privacyPanel'), false);
    assert.equal(await app.panelOpen('settingsPanelAnimator'), false);
    assert.equal(app.page.url(), appUrl);
    assert.equal(await app.page.evaluate(() => history.state?.tobrelDepth ?? 0), 0);

    // The entries are still in step: the settings again, then the help over the main screen,
    // each closed by the back gesture.
    for (const [opener, panel] of [
      ['settingsButton', 'settingsPanelAnimator'],
      ['helpButton', 'infoPanel'],
    ]) {
      await app.tap(opener);
      await app.advance(400);
      assert.equal(await app.panelOpen(panel), true, panel);
      await CLOSINGS.back(app);
      await app.advance(400);
      assert.equal(await app.panelOpen(panel), false, panel);
      assert.equal(app.page.url(), appUrl);
    }
  });
}

test('every help page opens at its top, however far the user scrolled the one before', async () => {
  const app = await suite.open();
  await app.page.setViewportSize({ width: 320, height: 568 });
  await app.advance(200);
  const view = app.widget('infoPanelScroll');
  const toBottom = () => view.evaluate((el) => (el.scrollTop = el.scrollHeight));
  const atTop = () => view.evaluate((el) => el.scrollTop);
  await app.tap('helpButton');
  await app.advance(300);
  for (const page of [2, 3, 4]) {
    await toBottom();
    await app.tap('infoPanelRightBttn');
    await app.advance(300);
    assert.ok((await app.text('infoPanelTitle')).startsWith(`Help ${page} of 4`));
    assert.equal(await atTop(), 0, `page ${page}`);
  }
  // Closed at the bottom of its last page, the help opens again at that page's top.
  await toBottom();
  await app.tap('infoPanelCenterBttn');
  await app.tap('helpButton');
  await app.advance(300);
  assert.equal(await atTop(), 0, 'opened again');
});

// The page's rendering tells a scroll view's new heights when it gets to it, which may be after
// the app's next frames (the test's clock runs them at once): until the test lets them go.
function holdResizes() {
  const Observer = window.ResizeObserver;
  const held = [];
  window.resizesHeld = false;
  window.releaseResizes = () => {
    window.resizesHeld = false;
    held.splice(0).forEach((tell) => tell());
  };
  window.ResizeObserver = class extends Observer {
    constructor(callback) {
      super((entries, observer) =>
        window.resizesHeld ? held.push(() => callback(entries, observer)) : callback(entries, observer),
      );
    }
  };
}

test('a help page turned before its new height is told opens at its top all the same', async () => {
  const app = await suite.open({ initScripts: [holdResizes], viewport: { width: 320, height: 568 } });
  const view = app.widget('infoPanelScroll');
  await app.tap('helpButton');
  await app.advance(300);
  // The second page is the taller: scrolled to the first one's bottom, then turned.
  await view.evaluate((el) => (el.scrollTop = el.scrollHeight));
  await app.page.evaluate(() => (window.resizesHeld = true));
  await app.tap('infoPanelRightBttn');
  await app.advance(300);
  assert.ok((await app.text('infoPanelTitle')).startsWith('Help 2 of 4'));
  assert.equal(await view.evaluate((el) => el.scrollTop), 0);
  await app.page.evaluate(() => window.releaseResizes());
  await app.advance(32);
  assert.equal(await view.evaluate((el) => el.scrollTop), 0);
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

test('on a desktop browser, "yes" to the review request opens the review page in a new tab', async () => {
  const app = await suite.open({
    userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Safari/537.36',
  });
  await app.reloadWithStoredFileEdited('UserSettings.xml', '<RunCounter>1<', '<RunCounter>5<');
  assert.equal(await app.panelOpen('infoPanel'), true);
  assert.equal(await app.text('infoPanelRightBttnText'), 'Yes');
  await app.page.evaluate(() => {
    window.opened = [];
    window.open = (url, target) => (window.opened.push([url, target]), null);
  });
  await app.tap('infoPanelRightBttn');
  assert.deepEqual(await app.page.evaluate(() => window.opened), [['https://tobrel.example.org/review', '_blank']]);
  assert.equal(await app.panelOpen('infoPanel'), false);
});

test("a share through the share sheet gives the app's address, in the text and as its url", async () => {
  const app = await suite.open({ locale: 'fr-FR' });
  await app.page.evaluate(() => {
    window.shares = [];
    navigator.share = (data) => (window.shares.push(data), Promise.resolve());
  });
  await app.tap('startBttn');
  await app.advance(1000);
  await app.tap('startBttn');
  await app.tap('shareBttn');
  const [share] = await app.page.evaluate(() => window.shares);
  assert.equal(share.url, 'https://tobrel.example.org/');
  assert.ok(share.text.startsWith(stringOf('French', 'sharemsg')));
  assert.ok(share.text.endsWith(' https://tobrel.example.org/'));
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
  assert.match((await app.page.evaluate(() => window.copied))[0], /^I take a few minutes.* https:\/\/tobrel\.example\.org\/$/);
  // The tapped button does not keep a pressed look.
  assert.equal(await app.widget('shareBttn').evaluate((el) => getComputedStyle(el).backgroundColor), 'rgba(0, 0, 0, 0)');
  await app.advance(300);
  assert.equal(Number(await app.widget('messageBox').evaluate((el) => el.style.opacity)), 1);
  assert.equal(await app.widget('messageBox').getAttribute('aria-live'), 'polite');
  // Two seconds after it came, it has gone.
  await app.advance(2000);
  assert.equal(Number(await app.widget('messageBox').evaluate((el) => el.style.opacity)), 0);
});

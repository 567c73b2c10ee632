// Every state a user meets, reached as a user reaches it: a few journeys, each from a fresh
// app, that stop at each state on the way. The accessibility checks and the screenshots walk
// them at each screen size and in each language.
import { TobrelApp } from './app.mjs';

const FRAME_MS = 16;
// Long enough for any fade or slide of the interface to end.
const SETTLE_MS = 1200;
// Long enough for a message to have gone.
const MESSAGE_GONE_MS = 10000;

// The screen sizes a phone is used at: a mid-size phone upright, a small one, and the
// mid-size one on its side.
export const SIZES = [
  { name: '390x844', viewport: { width: 390, height: 844 } },
  { name: '320x568', viewport: { width: 320, height: 568 } },
  { name: '844x390', viewport: { width: 844, height: 390 } },
];

export const LANGUAGES = [
  { name: 'en', locale: 'en-US' },
  { name: 'fr', locale: 'fr-FR' },
];

async function settle(app) {
  await app.advance(SETTLE_MS);
}

async function press(app, name) {
  await app.tap(name);
  await settle(app);
}

async function key(app, name) {
  await app.page.keyboard.press(name);
  await app.advance(FRAME_MS);
}

// A touch on the background, which wakes a dimmed interface.
async function wake(app) {
  const { width, height } = app.page.viewportSize();
  await app.finger.drag({ x: width * 0.4, y: height * 0.6 }, { x: 0, y: 0 }, 0);
  await settle(app);
}

// The journeys: each is given a fresh app (with its welcome page still open) and calls
// `at(state)` once the app shows that state.
export const JOURNEYS = [
  async function modes(app, at) {
    await at('welcome');
    await press(app, 'infoPanelCenterBttn');
    await at('main');
    await press(app, 'normalModeButton');
    await at('mode selector open');
    await press(app, 'targetModeButton');
    await at('target mode page');
    await press(app, 'infoPanelCenterBttn');
    await at('target mode');
    await press(app, 'helpLayerButton');
    await at('gesture guide, target');
    await press(app, 'helpLayerFullScreenButton');
    await press(app, 'targetModeButton');
    await press(app, 'advancedModeButton');
    await at('advanced mode page');
    await press(app, 'infoPanelCenterBttn');
    await at('advanced mode');
    await press(app, 'helpLayerButton');
    await at('gesture guide, advanced');
    await press(app, 'helpLayerFullScreenButton');
    await press(app, 'advancedModeButton');
    await press(app, 'yogaModeButton');
    await at('yoga mode');
    await press(app, 'yogaModeButton');
    await press(app, 'normalModeButton');
    await press(app, 'helpLayerButton');
    await at('gesture guide, normal');
  },
  async function session(app, at) {
    await press(app, 'infoPanelCenterBttn');
    await press(app, 'startBttn');
    await at('session running');
    await app.advance(6000);
    await at('session dimmed');
    await wake(app);
    await press(app, 'lockButton');
    await at('locked');
    await app.widget('unlockSlider').focus();
    await key(app, 'End');
    await settle(app);
    await press(app, 'startBttn');
    await at('paused');
    await press(app, 'startBttn');
    // To the session's end, which its message tells (a minute of margin beyond its length).
    for (let s = 0; s < 360 && (await app.text('messageText')) === ''; s++) await app.advance(1000);
    await settle(app);
    await at('message shown');
    await app.advance(MESSAGE_GONE_MS);
    await at('session complete');
  },
  async function pages(app, at) {
    await press(app, 'infoPanelCenterBttn');
    await press(app, 'helpButton');
    await at('help page 1');
    for (const page of [2, 3, 4]) {
      await press(app, 'infoPanelRightBttn');
      await at(`help page ${page}`);
    }
    await press(app, 'infoPanelCenterBttn');
    await press(app, 'infoPanelButton');
    await at('info page');
    await press(app, 'infoPanelCenterBttn');
    await press(app, 'settingsButton');
    await at('settings');
    await press(app, 'audioButton');
    await at('settings, sound');
    await press(app, 'audioBackButton');
    await press(app, 'displayButton');
    await at('settings, display');
    await press(app, 'displayBackButton');
    await press(app, 'vibrationsButton');
    await at('settings, vibrations');
    await press(app, 'vibrationsBackButton');
    await press(app, 'settingsJournalButton');
    await at('journal page');
    await press(app, 'journalPanelCenterBttn');
    await press(app, 'settingsButton');
    await press(app, 'privacyPolicyButton');
    await at('privacy policy');
    await press(app, 'privacyPanelCenterBttn');
    await press(app, 'heartButton');
    await at('heart page');
  },
  async function night(app, at) {
    await press(app, 'infoPanelCenterBttn');
    await press(app, 'nightDisplayButton');
    await at('night display page');
    await press(app, 'infoPanelCenterBttn');
    await at('night display');
    await press(app, 'startBttn');
    await app.advance(4000);
    await at('night display, breathing in');
    await app.advance(4000);
    await at('night display, dimmed');
  },
  async function launches(app, at) {
    await press(app, 'infoPanelCenterBttn');
    await app.reloadWithStoredFileEdited('UserSettings.xml', '<RunCounter>1<', '<RunCounter>5<');
    await settle(app);
    await at('review request');
    await press(app, 'infoPanelCenterBttn');
    await app.reloadWithStoredFileEdited('UserSettings.xml', '<VersionNumber>Tobrel 3.2<', '<VersionNumber>Tobrel 3.1<');
    await settle(app);
    await at('news');
  },
];

// The style sheet's fades and slides run on the page's real clock, not the test's: waited for.
export function styleAnimationsEnded(page) {
  return page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((a) => 'animationName' in a || 'transitionProperty' in a)
        .map((a) => a.finished.catch(() => {})),
    ),
  );
}

// The core's motions (the breather's, the bars', the fades') play on the document's timeline,
// which runs in real time while the walk holds the page's clock: each is put at the page's
// moment, so that a state shows, and is checked, as a user sees it then.
function motionsAtPageMoment(page) {
  return page.evaluate(() => {
    for (const a of document.getAnimations()) {
      if ('animationName' in a || 'transitionProperty' in a || a.startTime === null) continue;
      a.currentTime = performance.now() - a.startTime;
    }
  });
}

// Walks every journey at `size` in `language`, each in a fresh app, calling
// `visit(state, app)` at each state.
export async function walkStates(browser, server, { size, language }, visit) {
  for (const journey of JOURNEYS) {
    const app = await TobrelApp.open(browser, server, {
      keepWelcome: true,
      locale: language.locale,
      viewport: size.viewport,
    });
    try {
      await journey(app, async (state) => {
        await styleAnimationsEnded(app.page);
        await motionsAtPageMoment(app.page);
        await visit(state, app);
      });
    } finally {
      await app.close();
    }
  }
}

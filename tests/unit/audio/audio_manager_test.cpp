/*
 * Drives the breathing guidance's sound through the simulated app, pressing its buttons and
 * reading the state of the simulated audio sources. Two sources take turns: at a phase change the
 * next clip starts on the other one while the clip before fades out over its own duration. A
 * pause, the sound button and a change of set use a quicker fade on both sources instead, and
 * going to the background stops them with no fade. The end sound has a source of its own and waits
 * until the guidance is silent. Fades advance once a frame, so the tests measure them by counting
 * frames.
 */
#include "audio/audio_manager.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/audio_resources.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

using Sources = AudioManager::Sources;

// Set A: a long first clip with a 3 s fade-out duration (a 2.4 s fade), a short second one.
// Set B: a short first clip, then two long ones. At the default rhythm a phase lasts 5.45 s.
const std::vector<TestSet> SETS = {
    {"setA", {"a1", "a2"}, {"3", "1"}},
    {"setB", {"b1", "b2", "b3"}, {"2", "2", "2"}},
};
// Lengths in seconds, chosen against the 5.45 s phase: a1 is still sounding when its phase ends,
// so it has to fade, while a2 and b1 end by themselves after 2 s. Each clip named in SETS needs an
// entry here.
const std::map<std::string, double> CLIPS = {{"a1", 10.0}, {"a2", 2.0},  {"b1", 2.0},
                                             {"b2", 10.0}, {"b3", 10.0}, {"end_session", 3.0}};

// Launches the app on a catalogue and clips made for the test, so that clip lengths and fade
// durations are known. The accessors look the player and the sources up at each call and therefore
// follow a new launch.
class AudioManagerTest : public SimFixture {
protected:
    void SetUp() override { start(catalogueXml(SETS)); }

    // The resources must exist before the launch, which is given their folder. m_resources keeps
    // them for the rest of the test, and a test may call this again to launch with another
    // catalogue.
    void start(const std::string& catalogue) {
        m_resources = std::make_unique<AudioResources>(catalogue, CLIPS);
        sim::SimOptions o = options();
        o.resourcesFolder = m_resources->path();
        launch(o);
    }

    AudioManager& player() { return *AudioManager::getInstance(sim().scene().context()); }
    sim::SimAudioSource& source(const char* name) { return *sim().host().audio.source(name); }
    sim::SimAudioSource& src1() { return source("audioSource1"); }
    sim::SimAudioSource& src2() { return source("audioSource2"); }
    sim::SimAudioSource& endSource() { return source("endSessionSource"); }
    static std::string clipOf(const sim::SimAudioSource& s) { return s.clip() ? s.clip()->name : "none"; }
    const std::vector<sim::AudioEvent>& events() { return sim().host().audio.events(); }
    // Counts only the starts among the recorded events; each comparison adds 0 or 1.
    int plays() {
        int n = 0;
        for (const auto& e : events()) n += e.kind == "play";
        return n;
    }
    // A failed ASSERT returns from this helper only, so the test itself goes on after the failure
    // is recorded.
    void press(const char* name) { ASSERT_TRUE(SimFixture::press(name)) << name; }
    // Stops at the frame in which the phase changes, so a fade begun by that change has already
    // taken its first step.
    void untilPhase(int phase) {
        framesUntil([&] { return breather().PhaseCounter() >= phase; });
    }
    // Frames until the source stops, counting the current one: how many fade steps it took.
    int fadeSteps(sim::SimAudioSource& s) {
        // The added 1 is that first step. After a button press no step has been taken yet, so
        // those callers subtract it again.
        return 1 + framesUntil([&] { return !s.isPlaying(); });
    }

    std::unique_ptr<AudioResources> m_resources;
};

constexpr float FRAME = 1.0f / 60.0f;
// A fade from 0.8 loses frame / duration per frame: 0.8 * duration seconds, within a frame of rounding.
void expectFadeLasts(int steps, float seconds) {
    // The tolerance is one frame and a hair for float rounding: for 2.4 s, which is 144 frames,
    // 143 to 145 steps pass.
    EXPECT_NEAR(static_cast<float>(steps) * FRAME, seconds, 1.01f * FRAME) << steps << " frames";
}

TEST_F(AudioManagerTest, NothingPlaysBeforeTheFirstPress) {
    sim().advance(3.0);
    EXPECT_TRUE(events().empty());
    // The first clip is already on the first source at launch; the press only has to play it.
    EXPECT_EQ(clipOf(src1()), "AudioClips/a1");
    press("startBttn");
    EXPECT_TRUE(src1().isPlaying());
    EXPECT_FLOAT_EQ(src1().volume(), AudioManager::MAX_AUDIO_LEVEL);
    EXPECT_FALSE(src2().isPlaying());
}

TEST_F(AudioManagerTest, APhaseChangeStartsTheNextClipWhileThePreviousFadesWithItsOwnDuration) {
    press("startBttn");
    untilPhase(1);
    EXPECT_TRUE(src2().isPlaying());
    EXPECT_EQ(clipOf(src2()), "AudioClips/a2");
    EXPECT_FLOAT_EQ(src2().volume(), 0.8f);
    EXPECT_EQ(player().fadingOut(), Sources::FIRST_SOURCE);
    // The fade takes its first step in the same frame as the phase change.
    EXPECT_LT(src1().volume(), 0.8f);
    // a1 fades with its own 3 s duration, 0.8 * 3 = 2.4 s, although a2 with its duration of 1 is
    // current by now.
    expectFadeLasts(fadeSteps(src1()), 2.4f);
    // A source that has faded out gets its full level back once it stops, ready for its next clip.
    EXPECT_FLOAT_EQ(src1().volume(), 0.8f);
    EXPECT_EQ(player().fadingOut(), Sources::NO_SOURCE);
    // The next fade takes the duration of the clip now current.
    EXPECT_FLOAT_EQ(player().fadeOutDuration(), 1.0f);
}

TEST_F(AudioManagerTest, APhaseChangeAfterTheClipHasEndedFadesNothing) {
    press("startBttn");
    // a2 starts at 5.45 s and ends at 7.45 s, while phase 2 begins at 10.9 s. The set has two
    // clips, so it wraps round to a1 on the first source.
    untilPhase(2);  // a2 (2 s) ended long before
    EXPECT_TRUE(src1().isPlaying());
    EXPECT_EQ(clipOf(src1()), "AudioClips/a1");
    EXPECT_EQ(player().fadingOut(), Sources::NO_SOURCE);
}

TEST_F(AudioManagerTest, PauseFadesQuicklyAndResumeRestartsTheClip) {
    press("startBttn");
    sim().advance(1.0);
    press("startBttn");
    // The quick fade is set for both sources, even though only the first is playing.
    EXPECT_EQ(player().fadingOut(), Sources::BOTH_SOURCES);
    expectFadeLasts(fadeSteps(src1()) - 1, 0.4f);  // the press came between frames
    EXPECT_FLOAT_EQ(src1().volume(), 0.8f);
    press("startBttn");
    EXPECT_TRUE(src1().isPlaying());
    // A second play, not a continuation: the resumed clip begins again.
    EXPECT_EQ(src1().playCount(), 2);
    EXPECT_EQ(clipOf(src1()), "AudioClips/a1");
}

// A pause and a resume within the cross-fade: the clip of the phase before goes on dying away
// instead of coming back at full volume beside the new one.
TEST_F(AudioManagerTest, AResumeDuringACrossFadeLetsThePreviousClipGoOnFadingOut) {
    press("startBttn");
    untilPhase(1);  // a1 fades on the first source over 2.4 s, a2 starts on the second
    sim().frames(6);
    press("startBttn");
    sim().frames(6);
    // The level after 0.1 s of the slow fade and 0.1 s of the pause's quick one; the resume must
    // not lift it.
    const float before = src1().volume();
    ASSERT_TRUE(src1().isPlaying());
    press("startBttn");
    EXPECT_TRUE(src2().isPlaying());
    EXPECT_FLOAT_EQ(src2().volume(), 0.8f);
    EXPECT_LE(src1().volume(), before);
    float last = src1().volume();
    const int steps = framesUntil([&] {
        // The stop is tested first because the level returns to 0.8 when the source stops, which
        // would look like a rise.
        if (!src1().isPlaying()) return true;
        EXPECT_LE(src1().volume(), last);
        last = src1().volume();
        return false;
    });
    // The resume keeps the pause's quick rate for the old clip; at the slow 3 s rate it would need
    // well over a second more.
    EXPECT_LE(static_cast<float>(steps) * FRAME, 0.5f);
    EXPECT_FLOAT_EQ(src1().volume(), 0.8f);
}

// A stop during a cross-fade: the fading clip fades on from where it was, never louder.
TEST_F(AudioManagerTest, AStopDuringACrossFadeNeverRaisesTheFadingClip) {
    press("startBttn");
    untilPhase(1);
    // In 60 frames the slow fade takes off about 60 / 180 = 0.33, which leaves some 0.46, well
    // under the 0.6 asserted below.
    sim().frames(60);
    press("startBttn");
    sim().frame();
    const float before = src1().volume();
    ASSERT_TRUE(src1().isPlaying());
    ASSERT_LT(before, 0.6f);
    press("stopBttn");
    EXPECT_LE(src1().volume(), before);
    EXPECT_EQ(clipOf(src1()), "AudioClips/a1");
    float last = src1().volume();
    framesUntil([&] {
        // Checked only while the source plays, since its level goes back to 0.8 once it is silent.
        if (src1().isPlaying()) {
            EXPECT_LE(src1().volume(), last);
        }
        last = src1().volume();
        return !player().isPlaying();
    });
    // Once silent, the first source holds the set's first clip for the next start.
    sim().frame();
    EXPECT_EQ(clipOf(src1()), "AudioClips/a1");
    EXPECT_FLOAT_EQ(src1().volume(), 0.8f);
    // The second source was current before the stop, yet the new start uses the first one.
    press("startBttn");
    EXPECT_TRUE(src1().isPlaying());
    EXPECT_FALSE(src2().isPlaying());
}

TEST_F(AudioManagerTest, TheSoundButtonSilencesAndRestartsARunningSession) {
    press("startBttn");
    sim().advance(1.0);
    press("audioSwitchButton");
    EXPECT_FALSE(settings().PlaySounds());
    EXPECT_EQ(widget<Button>("audioSwitchButton").picture(), "sound_off");
    expectFadeLasts(fadeSteps(src1()) - 1, 0.4f);
    press("audioSwitchButton");
    EXPECT_TRUE(settings().PlaySounds());
    EXPECT_EQ(widget<Button>("audioSwitchButton").picture(), "sound_on");
    EXPECT_TRUE(src1().isPlaying());
    EXPECT_EQ(src1().playCount(), 2);
}

TEST_F(AudioManagerTest, TheSoundButtonWhileStoppedChangesOnlyTheSettingAndTheIcon) {
    press("audioSwitchButton");
    // Half a second, longer than the 0.4 s quick fade, so a play put off to the end of a fade
    // would show in the events too.
    sim().frames(30);
    EXPECT_FALSE(settings().PlaySounds());
    EXPECT_EQ(widget<Button>("audioSwitchButton").picture(), "sound_off");
    EXPECT_TRUE(events().empty());
}

TEST_F(AudioManagerTest, APhaseChangeDuringTheSoundOffFadeKeepsTheSourcesAndPlaysTheNewClipWhenOn) {
    press("startBttn");
    // The phase ends at 5.45 s, 0.15 s after the button is pressed, so it changes while the 0.4 s
    // fade is still running.
    sim().advance(5.3);
    press("audioSwitchButton");
    untilPhase(1);
    // The new clip doesn't move to the other source here: the current one is still fading and
    // stays current.
    EXPECT_EQ(player().nowPlaying(), Sources::FIRST_SOURCE);
    EXPECT_FALSE(src2().isPlaying());
    framesUntil([&] { return !src1().isPlaying(); });
    // The clip of the new phase is on the source one frame after it falls silent, and waits there
    // for the sound to be switched on.
    sim().frame();
    EXPECT_EQ(clipOf(src1()), "AudioClips/a2");
    press("audioSwitchButton");
    EXPECT_TRUE(src1().isPlaying());
    EXPECT_EQ(clipOf(src1()), "AudioClips/a2");
}

TEST_F(AudioManagerTest, ChoosingASetWhilePlayingFadesAndRestartsWithTheNewSet) {
    press("startBttn");
    sim().advance(1.0);
    player().setAudioSet(1);
    EXPECT_EQ(settings().CurrentAudioSet(), 1);
    // The choice is in the settings file at once, before the fade has ended.
    EXPECT_NE(sim().settingsFileText()->find("<CurrentAudioSet>1</CurrentAudioSet>"), std::string::npos);
    EXPECT_EQ(player().fadingOut(), Sources::BOTH_SOURCES);
    // The frame that ends the fade restarts the current source with the new set's clip for this phase.
    expectFadeLasts(framesUntil([&] { return player().fadingOut() == Sources::NO_SOURCE; }), 0.4f);
    EXPECT_TRUE(src1().isPlaying());
    EXPECT_EQ(clipOf(src1()), "AudioClips/b1");
    // The new set plays on the same source, so this is its second play.
    EXPECT_EQ(src1().playCount(), 2);
}

TEST_F(AudioManagerTest, ChoosingASetWhileStoppedPutsItsClipOnTheCurrentSourceWithoutPlaying) {
    // With nothing sounding there is no fade to wait for, and the clip is replaced at once.
    player().setAudioSet(1);
    EXPECT_EQ(clipOf(src1()), "AudioClips/b1");
    EXPECT_TRUE(events().empty());
}

TEST_F(AudioManagerTest, APhaseChangeDuringTheSetChangeFadeMovesTheNewSetOnByOneClip) {
    press("startBttn");
    // As above, the phase changes 0.15 s into the 0.4 s fade.
    sim().advance(5.3);
    player().setAudioSet(1);
    untilPhase(1);
    framesUntil([&] { return player().fadingOut() == Sources::NO_SOURCE; });
    EXPECT_TRUE(src1().isPlaying());
    // Without the phase change the new set would begin with b1; the change during the fade moves
    // it on by one.
    EXPECT_EQ(clipOf(src1()), "AudioClips/b2");
}

TEST_F(AudioManagerTest, ASessionEndingWhileAClipPlaysFadesItThenPlaysTheEndSound) {
    // A session of 3 s ends within the first phase, while the 10 s clip a1 is still playing.
    settings().setDuration(3);
    applySettings();
    press("startBttn");
    framesUntil([&] { return app().timerState() == TimerState::Completed; });
    EXPECT_EQ(player().fadingOut(), Sources::BOTH_SOURCES);
    EXPECT_FALSE(endSource().isPlaying());
    // The screen stays awake until the guidance is silent.
    sim().frame();
    EXPECT_EQ(sim().host().screen.sleepTimeout(), SleepTimeout::NeverSleep);
    // The end of a session uses the clip's own fade, not the quick one. The added 1 is the step
    // taken by the single frame run above.
    expectFadeLasts(fadeSteps(src1()) + 1, 2.4f);
    EXPECT_TRUE(endSource().isPlaying());
    // The screen may sleep again as soon as the guidance is silent, even though the end sound is
    // still playing.
    sim().frame();
    EXPECT_EQ(sim().host().screen.sleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(AudioManagerTest, ASessionEndingInSilencePlaysTheEndSoundAtOnce) {
    player().setAudioSet(1);  // b1 lasts 2 s
    settings().setDuration(3);
    applySettings();
    press("startBttn");
    // b1 fell silent at 2 s and the session ends at 3 s, so the end sound has nothing to wait for.
    framesUntil([&] { return app().timerState() == TimerState::Completed; });
    EXPECT_TRUE(endSource().isPlaying());
}

TEST_F(AudioManagerTest, NoEndSoundWhenItIsOffOrTheSoundsAreOff) {
    for (const bool soundsOff : {false, true}) {
        launchFresh();
        // Each pass turns off exactly one of the two settings: first the end sound with the sounds
        // on, then the sounds with the end sound on.
        settings().setPlayEndSessionSound(soundsOff);
        settings().setPlaySounds(!soundsOff);
        settings().setDuration(3);
        applySettings();
        press("startBttn");
        sim().advance(6.0);
        EXPECT_EQ(app().timerState(), TimerState::Completed);
        EXPECT_EQ(endSource().playCount(), 0) << soundsOff;
    }
}

TEST_F(AudioManagerTest, WithSoundsOffTheClipsMoveOnSilently) {
    settings().setPlaySounds(false);
    press("startBttn");
    untilPhase(1);
    EXPECT_TRUE(events().empty());
    // With the sounds off the clip and the current source still move on at each phase, but no play
    // is issued, not even a silent one.
    EXPECT_EQ(clipOf(src2()), "AudioClips/a2");
    EXPECT_EQ(player().nowPlaying(), Sources::SECOND_SOURCE);
}

TEST_F(AudioManagerTest, TheNextStartAfterAStopPlaysTheFirstClipOnTheFirstSource) {
    press("startBttn");
    sim().advance(6.0);  // a2 plays on the second source
    press("startBttn");
    press("stopBttn");
    EXPECT_EQ(player().fadingOut(), Sources::BOTH_SOURCES);
    // Longer than the 0.4 s quick fade, so both sources are silent before the next start.
    sim().advance(0.5);
    EXPECT_FALSE(player().isPlaying());
    press("startBttn");
    EXPECT_TRUE(src1().isPlaying());
    EXPECT_EQ(clipOf(src1()), "AudioClips/a1");
    EXPECT_FALSE(src2().isPlaying());
}

TEST_F(AudioManagerTest, GoingToTheBackgroundStopsEverythingAtOnce) {
    press("startBttn");
    sim().advance(1.0);
    sim().setBackground(true);
    EXPECT_FALSE(player().isPlaying());
    // There is no fade, and the level is back at full straight after the stop.
    EXPECT_FLOAT_EQ(src1().volume(), 0.8f);
    const int before = plays();
    // Time for two more phase changes, neither of which may start a clip.
    sim().advance(12.0);
    EXPECT_EQ(plays(), before);
    sim().setBackground(false);
    // The session doesn't resume by itself on the return; it takes a press.
    EXPECT_EQ(app().timerState(), TimerState::Paused);
    press("startBttn");
    EXPECT_TRUE(src1().isPlaying());
}

TEST_F(AudioManagerTest, TheEndSoundStopsWhenTheAppGoesToTheBackground) {
    player().setAudioSet(1);
    settings().setDuration(3);
    applySettings();
    press("startBttn");
    // The session ended at 3 s with b1 already silent, so the 3 s end sound is about half a second
    // in.
    sim().advance(3.5);
    ASSERT_TRUE(endSource().isPlaying());
    sim().setBackground(true);
    EXPECT_FALSE(endSource().isPlaying());
}

TEST_F(AudioManagerTest, TheSavedSetIsRestoredAtTheNextLaunch) {
    player().setAudioSet(1);
    sim::SimOptions o = options();
    // The second launch needs the same catalogue, or the stored index would point into another
    // list of sets.
    o.resourcesFolder = m_resources->path();
    launch(o);
    EXPECT_EQ(player().currentAudioSetIndex(), 1);
    EXPECT_EQ(clipOf(src1()), "AudioClips/b1");
}

TEST_F(AudioManagerTest, AStoredSetBeyondTheCatalogueKeepsTheFirstSet) {
    // Written straight into the settings, past the player. The catalogue holds two sets, so only 0
    // and 1 are valid.
    settings().setCurrentAudioSet(5);
    app().saveUserSettings();
    sim::SimOptions o = options();
    o.resourcesFolder = m_resources->path();
    launch(o);
    EXPECT_EQ(player().currentAudioSetIndex(), 0);
    // The stored value is put right too, not only the player's index.
    EXPECT_EQ(settings().CurrentAudioSet(), 0);
    EXPECT_TRUE(log().contains("the stored sound set 5 is not in the catalogue"));
}

TEST_F(AudioManagerTest, TheDisabledSoundButtonChangesNothing) {
    app().enableSoundButton(false);
    // The disabled button shows the picture for sound off while the setting stays on and clips go
    // on playing.
    EXPECT_EQ(widget<Button>("audioSwitchButton").picture(), "sound_off");
    press("startBttn");
    press("audioSwitchButton");
    EXPECT_TRUE(settings().PlaySounds());
    EXPECT_TRUE(src1().isPlaying());
    app().enableSoundButton(true);
    EXPECT_EQ(widget<Button>("audioSwitchButton").picture(), "sound_on");
}

TEST_F(AudioManagerTest, WithoutAUsableCatalogueTheAppRunsSilentAndSaysWhy) {
    struct Case {
        std::string catalogue;
        std::string logged;
    } cases[] = {
        {"", "Config/AudioSets is missing"},
        {catalogueXml({{"short", {"a1", "a2"}, {"1"}}}), "has 1 fade-out durations for 2 clips"},
        {"<AudioSetsManager><AudioSetsList/></AudioSetsManager>", "holds no sound set"},
    };
    for (const Case& c : cases) {
        start(c.catalogue);
        EXPECT_TRUE(log().contains(c.logged)) << c.logged;
        // -1 stands for no set. One duration for two clips is enough to reject a set, which here
        // leaves the list empty.
        EXPECT_EQ(player().currentAudioSetIndex(), -1);
        EXPECT_FALSE(player().localizedPlaylist().has_value());
        player().setAudioSet(1);
        press("startBttn");
        sim().advance(12.0);
        // The breathing doesn't depend on the sound: in 12 s it passes the changes at 5.45 s and
        // 10.9 s.
        EXPECT_GE(breather().PhaseCounter(), 2);
        EXPECT_EQ(plays(), 0);
    }
}

// Launches without the test catalogue, so the sets read here are the app's own.
class ShippedSoundSetsTest : public SimFixture {};

TEST_F(ShippedSoundSetsTest, TheSetNamesAreShownInTheInterfaceLanguage) {
    for (const auto& [language, bowls] :
         {std::pair{"French", "Bols chantants"}, std::pair{"English", "Singing bowls"}}) {
        sim::SimOptions o = options();
        o.language = language;
        launch(o);
        const auto names = AudioManager::getInstance(sim().scene().context())->localizedPlaylist();
        ASSERT_TRUE(names.has_value());
        ASSERT_GE(names->size(), 4u);
        EXPECT_EQ((*names)[1], bowls);
        // A name that still begins with this prefix is a text key that found no translation.
        for (const auto& name : *names) EXPECT_EQ(name.rfind("soundset_", 0), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace tobrel::test

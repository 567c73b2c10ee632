/*
 * Runs a breathing test block by block and ranks the rhythms by the heart data gathered during
 * them. update watches the session timer: a completed session leads through endBlock to a pause
 * and a delayed beginBlock, or to finish after the last rate, while a stopped one leads to
 * abandon. Meanwhile the settings record holds the block's rhythm and m_user the user's, which is
 * why finish and abandon both pass through giveRhythmBack. m_result collects the running test's
 * scores, and m_kept is what an abandoned test falls back on.
 */
#include "heart/resonance_test.hpp"

#include <cmath>

#include "engine/app_control.hpp"
#include "engine/mode_selector.hpp"
#include "heart/heart_controller.hpp"
#include "heart/heart_text.hpp"
#include "platform/context.hpp"
#include "platform/toolkit/controls.hpp"
#include "ui/message_box.hpp"

namespace tobrel {

namespace {
constexpr const char* NEXT_BLOCK = "nextBlock";
}  // namespace

const char* resonanceStateName(ResonanceState state) {
    switch (state) {
        case ResonanceState::Idle:
            return "Idle";
        case ResonanceState::Running:
            return "Running";
        case ResonanceState::Pause:
            return "Pause";
        case ResonanceState::Done:
            return "Done";
    }
    return "Idle";
}

ResonanceTest::ResonanceTest(Context& context) : Component(context) {}

void ResonanceTest::start() {
    if (auto kept = ResonanceResult::load(context().host.storage, context().host.log)) m_result = *kept;
    // abandon restores this copy; without a stored result both stay empty and hasResult is false.
    m_kept = m_result;
}

void ResonanceTest::onDestroy() {
    // A pending next block would call back into this object, so it is cancelled before the object
    // goes.
    context().delayedCalls.cancelAll(this);
    // The hub's last save comes after: the user's rhythm goes back into the record for it.
    if (lendsRhythm()) {
        swapRhythms(appControl->userSettings());
        // The installed callback captures this as well and must not outlive it.
        appControl->setLentValuesSwap(nullptr);
    }
}

bool ResonanceTest::lendsRhythm() const {
    return appControl != nullptr && (m_state == ResonanceState::Running || m_state == ResonanceState::Pause);
}

std::optional<int> ResonanceTest::block() const {
    if (m_state != ResonanceState::Running && m_state != ResonanceState::Pause) return std::nullopt;
    return m_block;
}

std::optional<float> ResonanceTest::blockRate() const {
    const std::optional<int> b = block();
    if (!b) return std::nullopt;
    return RATES[std::size_t(*b)];
}

// The block's rhythm, lent to the record, and the user's own change places, with nothing else
// following them: the settings file keeps the user's whenever it is read or written (a tab may be
// closed or killed in the middle of a test, and the app's last save may come in one).
void ResonanceTest::swapRhythms(UserSettings& s) {
    // The record's values are copied before they are overwritten, and m_user takes that copy, so a
    // second call reverses the first.
    const Rhythm lent{s.mode(), s.Frequency(), s.RatioSliderPosition(), s.Duration()};
    s.setMode(m_user.mode);
    s.setFrequency(m_user.frequency);
    s.setRatioSliderPosition(m_user.ratio);
    s.setDuration(m_user.duration);
    m_user = lent;
}

// A block ends with its session; the user's stop ends the whole test.
void ResonanceTest::update() {
    if (appControl == nullptr) return;
    const TimerState timer = appControl->timerState();
    if (m_state == ResonanceState::Running) {
        keepBlockRhythm();
        if (timer == TimerState::Completed) {
            endBlock();
        } else if (timer == TimerState::Stopped) {
            abandon();
        }
    } else if (m_state == ResonanceState::Pause && timer != TimerState::Completed) {
        // Through the pause the finished session still reads Completed. Any other state means that
        // the session was stopped or begun anew from outside the test, which ends it.
        abandon();
    }
}

// A swipe or a key during a block would change its rhythm or its length: the block keeps its own.
void ResonanceTest::keepBlockRhythm() {
    UserSettings& s = appControl->userSettings();
    const float rate = RATES[std::size_t(m_block)];
    // Comparing first keeps settingsChanged from running on every update while nothing has moved.
    if (s.Frequency() == rate && s.Duration() == BLOCK_SECONDS &&
        s.RatioSliderPosition() == EQUAL_SPLIT_POSITION)
        return;
    s.setFrequency(rate);
    s.setDuration(BLOCK_SECONDS);
    s.setRatioSliderPosition(EQUAL_SPLIT_POSITION);
    appControl->settingsChanged();
}

void ResonanceTest::startOrAbandon() {
    if (m_state == ResonanceState::Running || m_state == ResonanceState::Pause) {
        abandon();
        return;
    }
    // Checked before anything changes, so a refusal leaves the settings, the state and the last
    // result as they were.
    if (appControl == nullptr || heart == nullptr || heart->strapState() != StrapState::Connected) {
        if (messageBox != nullptr) messageBox->showMessageWithStringId("msg_resonance_needs_strap");
        return;
    }
    const UserSettings& s = appControl->userSettings();
    m_user = {s.mode(), s.Frequency(), s.RatioSliderPosition(), s.Duration()};
    // Installed once m_user is filled, since an earlier swap would put a default or outdated
    // rhythm into the record. Both steps come before the mode change and beginBlock, which alter
    // the values just copied.
    appControl->setLentValuesSwap([this](UserSettings& record) { swapRhythms(record); });
    // The blocks are paced by a rate and a split: the modes that pace otherwise give way.
    if ((s.mode() == Mode::Advanced || s.mode() == Mode::Target) && modeSelector != nullptr)
        modeSelector->onModeClicked(Mode::Normal);
    context().host.log.info("ResonanceTest: started");
    m_result = ResonanceResult();
    m_block = 0;
    beginBlock();
}

void ResonanceTest::beginBlock() {
    UserSettings& s = appControl->userSettings();
    const float rate = RATES[std::size_t(m_block)];
    s.setFrequency(rate);
    s.setRatioSliderPosition(EQUAL_SPLIT_POSITION);
    s.setDuration(BLOCK_SECONDS);
    appControl->settingsChanged();
    // After a pause the timer still stands at Completed from the block before, so it is stopped
    // first. For the first block this ends a session the user already had under way.
    if (appControl->timerState() != TimerState::Stopped) press(stopBttn);
    press(startBttn);
    m_blockStart = context().host.clock.time();
    if (messageBox != nullptr)
        messageBox->showShortMessage(
            heart_text::format(context(), "msg_resonance_block", {heart_text::rhythm(context(), rate)}));
    // Set after the stop and start presses, because update abandons a Running test whose timer
    // reads Stopped.
    setState(ResonanceState::Running);
}

void ResonanceTest::endBlock() {
    const float rate = RATES[std::size_t(m_block)];
    const float now = context().host.clock.time();
    // A block begun at 100 s and completed at 220 s is scored from 130 s to 220 s.
    const BlockScore b = score(m_blockStart + SETTLING_SECONDS, now, rate);
    context().host.log.info("ResonanceTest: block at " + heart_text::rhythm(context(), rate) + " scored, " +
                            (b.valid ? "valid" : std::string("invalid: ") + blockProblemName(b.problem)));
    m_result.blocks.push_back(b);
    // The index moves on before the pause, so the message below, block() and blockRate() name the
    // coming block.
    if (++m_block == static_cast<int>(RATES.size())) {
        finish();
        return;
    }
    if (messageBox != nullptr) {
        messageBox->showMessage(heart_text::format(
            context(), "msg_resonance_pause", {heart_text::rhythm(context(), RATES[std::size_t(m_block)])}));
    }
    setState(ResonanceState::Pause);
    context().delayedCalls.invoke(this, NEXT_BLOCK, PAUSE_SECONDS, [this] {
        // abandon cancels this call too; the check keeps a block from starting in any state but
        // Pause.
        if (m_state == ResonanceState::Pause) beginBlock();
    });
}

BlockScore ResonanceTest::score(float from, float to, float rate) const {
    BlockScore b;
    b.rate = rate;
    // Without a heart the block comes back invalid, with zero counts and None as its problem.
    if (heart == nullptr) return b;
    const HeartRhythm& rhythm = heart->rhythm();
    b.intervals = rhythm.intervalsBetween(from, to);
    b.artefacts = rhythm.artefactsBetween(from, to);
    float sum = 0.0f;
    int count = 0;
    for (const Beat& beat : rhythm.beatsSince(from)) {
        // Stopping at the first late beat relies on beatsSince giving the beats in time order.
        if (beat.time > to) break;
        sum += beat.rate;
        ++count;
    }
    // The mean rate of the beats in the span sets how many were due; without beats, the rhythm's
    // own rate or 60 stands in. At a mean of 70 over 90 s, 105 intervals are expected and at least
    // 84 must have come. Of 84 received, up to 16 may be artefacts.
    const float heartRate = count > 0 ? sum / static_cast<float>(count) : rhythm.rate().value_or(60.0f);
    b.expected = static_cast<int>(std::lround((to - from) * heartRate / 60.0f));
    float swings = 0.0f;
    int breaths = 0;
    for (const HeartRhythm::Breath& breath : rhythm.breathsBetween(from, to)) {
        // A breath without a swing stays out of both sum and count, so it does not pull the mean
        // down.
        if (!breath.swing) continue;
        swings += *breath.swing;
        ++breaths;
    }
    if (breaths > 0) b.swing = swings / static_cast<float>(breaths);
    if (const auto low = rhythm.lowFrequency(from, to)) b.power = low->peakPower;
    // With nothing expected, the share test alone would compare 0 < 0 and let the block through.
    // Missing beats are tested ahead of artefacts, so a block failing on both is named
    // MissingBeats.
    if (b.expected == 0 ||
        static_cast<float>(b.intervals) < MIN_BEAT_SHARE * static_cast<float>(b.expected)) {
        b.problem = BlockProblem::MissingBeats;
    } else if (static_cast<float>(b.artefacts) > MAX_ARTEFACT_SHARE * static_cast<float>(b.intervals)) {
        b.problem = BlockProblem::Artefacts;
    }
    b.valid = b.problem == BlockProblem::None && b.swing.has_value() && b.power.has_value();
    // Enough clean beats may still yield no swing or no peak; the block then needs a reason other
    // than None.
    if (!b.valid && b.problem == BlockProblem::None) b.problem = BlockProblem::MissingBeats;
    return b;
}

void ResonanceTest::finish() {
    m_result.chooseBest();
    m_result.date = heart_text::wallDate(context());
    // A failed write is logged by save and does not hold up the end of the test; m_kept takes the
    // new result either way.
    m_result.save(context().host.storage, context().host.log);
    m_kept = m_result;
    press(stopBttn);
    giveRhythmBack();
    context().host.log.info("ResonanceTest: done");
    if (messageBox != nullptr) messageBox->showMessageWithStringId("msg_resonance_done");
    setState(ResonanceState::Done);
}

void ResonanceTest::abandon() {
    context().delayedCalls.cancel(this, NEXT_BLOCK);
    // The timer already reads Stopped when the stop control led here through update. It may still
    // run, or stand at Completed in a pause, when the test's own control did.
    if (appControl != nullptr && appControl->timerState() != TimerState::Stopped) press(stopBttn);
    giveRhythmBack();
    m_result = m_kept;
    context().host.log.info("ResonanceTest: abandoned");
    if (messageBox != nullptr) messageBox->showMessageWithStringId("msg_resonance_abandoned");
    setState(ResonanceState::Idle);
}

void ResonanceTest::giveRhythmBack() {
    if (appControl == nullptr) return;
    appControl->setLentValuesSwap(nullptr);
    UserSettings& s = appControl->userSettings();
    s.setFrequency(m_user.frequency);
    s.setRatioSliderPosition(m_user.ratio);
    s.setDuration(m_user.duration);
    // The test changes the mode through this same selector, so without one it has no mode change
    // of its own to undo.
    if (s.mode() != m_user.mode && modeSelector != nullptr) modeSelector->onModeClicked(m_user.mode);
    appControl->settingsChanged();
    appControl->saveUserSettings();
}

void ResonanceTest::useBestRate() {
    if (appControl == nullptr || !m_result.best) return;
    UserSettings& s = appControl->userSettings();
    // As in startOrAbandon, these modes do not pace by the rate set below, so the mode changes
    // first. The user's ratio and duration are not written here.
    if ((s.mode() == Mode::Advanced || s.mode() == Mode::Target) && modeSelector != nullptr)
        modeSelector->onModeClicked(Mode::Normal);
    s.setFrequency(*m_result.best);
    appControl->settingsChanged();
    appControl->saveUserSettings();
    if (messageBox != nullptr)
        messageBox->showMessage(heart_text::format(context(), "msg_resonance_rate_set",
                                                   {heart_text::rhythm(context(), *m_result.best)}));
}

// The session's controls as the user presses them, whether or not they show just now.
void ResonanceTest::press(Button* button) {
    if (button == nullptr) return;
    // Copied because a binding may change onClick while it runs, which would invalidate the loop's
    // iterators.
    const auto bindings = button->onClick;
    for (const auto& f : bindings) f();
}

void ResonanceTest::setState(ResonanceState state) {
    // Stored before the call so that the listener reads the new state. finish and abandon come
    // here last, with the result and the user's rhythm already in place.
    m_state = state;
    if (onChanged) onChanged();
}

}  // namespace tobrel

/*
 * Turns strap events and measurements into a connection state, a heart rhythm and the main
 * screen's figures. Host events move the state through sensorEvent and setState, while data
 * arrives through measurement or intervals, feeds m_rhythm and redraws the figures. Beside this,
 * update marks breath cycles in the same rhythm, so beats and breaths are both stamped with now()
 * and can be matched by time. A lost strap is retried through a delayed call that leads back to
 * sensorEvent.
 */
#include "heart/heart_controller.hpp"

#include <algorithm>

#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "heart/heart_rate_measurement.hpp"
#include "heart/heart_text.hpp"
#include "platform/context.hpp"
#include "platform/toolkit/controls.hpp"
#include "platform/toolkit/trace.hpp"
#include "ui/message_box.hpp"

namespace tobrel {

namespace {
constexpr const char* RETRY = "retry";
// A session that has run no longer than this began with this frame's breath.
constexpr float SESSION_START_SLACK = 0.25f;
}  // namespace

const char* strapStateName(StrapState state) {
    switch (state) {
        case StrapState::None:
            return "None";
        case StrapState::Connecting:
            return "Connecting";
        case StrapState::Connected:
            return "Connected";
        case StrapState::Lost:
            return "Lost";
    }
    // Reached only by a value outside the enumeration.
    return "None";
}

HeartController::HeartController(Context& context) : Component(context) {}

void HeartController::start() {
    if (heartHUD != nullptr) heartHUD->setShown(false);
}

void HeartController::onDestroy() {
    // The pending retry captures this object, so it must not outlive it.
    context().delayedCalls.cancelAll(this);
}

float HeartController::now() const {
    return context().host.clock.time();
}

bool HeartController::sensorAvailable() const {
    return context().host.heart.available();
}

std::string HeartController::text(const std::string& id) const {
    return heart_text::format(context(), id);
}

// The breath cycles are the breather's: each begins with an inhale of a running session.
void HeartController::update() {
    // Without both, no cycles are marked: the rate still works, but no breath gets a swing.
    if (appControl == nullptr || breather == nullptr) return;
    const bool running = appControl->timerState() == TimerState::Running;
    const bool inhale = breather->inhale();
    // The first frame of a session may come a little after its breath began, so the cycle is dated
    // back: 0.1 s elapsed at clock 50.0 starts it at 49.9. When running begins with more elapsed
    // time than the slack, no cycle opens until the next inhale, because a partly seen breath
    // would give a wrong swing.
    if (running && !m_wasRunning && appControl->sessionTotalElapsedTime() <= SESSION_START_SLACK) {
        m_rhythm.breathStarts(now() - appControl->sessionTotalElapsedTime());
    } else if (running && m_wasRunning && inhale && !m_wasInhale) {
        m_rhythm.breathStarts(now());
    } else if (!running && m_wasRunning) {
        m_rhythm.breathsStop();
    }
    // Stored last, since the tests above compare this frame with the one before.
    m_wasRunning = running;
    m_wasInhale = inhale;
}

void HeartController::connectButtonPressed() {
    if (!sensorAvailable()) return;
    if (m_state == StrapState::Connected || m_state == StrapState::Lost) {
        // In both linked states the button lets the strap go, so a retry still waiting is dropped
        // too.
        context().delayedCalls.cancel(this, RETRY);
        context().host.heart.disconnect();
        setState(StrapState::None);
        return;
    }
    context().host.log.info("HeartController: connecting a heart-rate strap");
    // Set before the call, so that an event raised during connect() finds Connecting; a failure
    // that arrives in None is ignored.
    setState(StrapState::Connecting);
    context().host.heart.connect();
}

void HeartController::sensorEvent(HeartSensorEvent event) {
    Log& log = context().host.log;
    switch (event) {
        case HeartSensorEvent::Connected:
            log.info("HeartController: strap connected");
            // Only a return after a loss is announced with a message; a first connection is merely
            // logged.
            if (m_state == StrapState::Lost && messageBox != nullptr)
                messageBox->showShortMessageWithStringId("msg_heart_back");
            m_retries = 0;
            context().delayedCalls.cancel(this, RETRY);
            setState(StrapState::Connected);
            break;
        case HeartSensorEvent::Lost:
            // Further loss events during the retries are ignored, so they use up no tries.
            if (m_state != StrapState::Connected) break;
            log.warning("HeartController: strap lost, trying again");
            if (messageBox != nullptr) messageBox->showMessageWithStringId("msg_heart_lost");
            setState(StrapState::Lost);
            retry();
            break;
        case HeartSensorEvent::Failed:
            // While Lost, a failure means a reconnection did not work, so the next try is
            // scheduled. While Connecting it ends the user's request with no retry.
            if (m_state == StrapState::Lost) {
                retry();
            } else if (m_state == StrapState::Connecting) {
                log.warning("HeartController: no strap connected");
                if (messageBox != nullptr) messageBox->showMessageWithStringId("msg_heart_failed");
                setState(StrapState::None);
            }
            break;
    }
}

// Tries the lost strap again a little later, until it answers or the tries run out.
void HeartController::retry() {
    // The loss and the first 19 failures each schedule a try; the 20th failure finds the count at
    // MAX_RETRIES and gives up.
    if (m_retries >= MAX_RETRIES) {
        context().host.log.warning("HeartController: the strap did not come back");
        if (messageBox != nullptr) messageBox->showMessageWithStringId("msg_heart_gone");
        m_retries = 0;
        setState(StrapState::None);
        return;
    }
    ++m_retries;
    context().delayedCalls.invoke(this, RETRY, RETRY_DELAY, [this] {
        // The state is read when the call runs, not when it is scheduled, because the strap may
        // have returned or been let go meanwhile.
        if (m_state == StrapState::Lost) context().host.heart.reconnect();
    });
}

void HeartController::measurement(std::span<const std::uint8_t> bytes) {
    std::string problem;
    const auto m = decodeHeartRateMeasurement(bytes, &problem);
    // A packet that does not decode changes neither the state nor the rhythm.
    if (!m) {
        context().host.log.warning("HeartController: heart-rate measurement ignored: " + problem);
        return;
    }
    // Data counts as a sign of a connection, even when no Connected event came first.
    if (m_state != StrapState::Connected) setState(StrapState::Connected);
    m_rhythm.addReportedRate(static_cast<float>(m->heartRate));
    // A packet without intervals passes an empty list, which the rhythm ignores, so the reported
    // rate stays in use until intervals come.
    m_rhythm.addIntervals(m->rrMilliseconds, now());
    refreshFigures();
    if (onMeasurement) onMeasurement();
}

void HeartController::intervals(std::span<const float> rr) {
    if (m_state != StrapState::Connected) setState(StrapState::Connected);
    m_rhythm.addIntervals(rr, now());
    refreshFigures();
    if (onMeasurement) onMeasurement();
}

void HeartController::setState(StrapState state) {
    // Listeners hear of real changes only. The new state is stored before they are called, so they
    // read it from strapState().
    if (state == m_state) return;
    m_state = state;
    // Lost keeps the figures on screen, so they do not vanish during a short gap.
    const bool shown = state == StrapState::Connected || state == StrapState::Lost;
    if (heartHUD != nullptr) heartHUD->setShown(shown);
    // Shown figures always have their words, before the first beat too.
    if (shown) refreshFigures();
    if (onStrapChanged) onStrapChanged();
}

void HeartController::refreshFigures() {
    Context& ctx = context();
    const std::optional<float> rate = m_rhythm.rate();
    const std::optional<float> swing = m_rhythm.lastSwing();
    const std::string rateText = rate ? heart_text::number(ctx, *rate, 0) : "-";
    const std::string swingText = swing ? heart_text::number(ctx, *swing, 1) : "-";
    if (heartRateText != nullptr) heartRateText->setText(heart_text::format(ctx, "heart_rate", {rateText}));
    if (heartSwingText != nullptr)
        heartSwingText->setText(heart_text::format(ctx, "heart_swing", {swingText}));
    if (heartHUD != nullptr) {
        // Without a rate the name says it is waiting, even if an older swing is known.
        heartHUD->setAccessibleName(!rate   ? heart_text::format(ctx, "a11y_heart_waiting")
                                    : swing ? heart_text::format(ctx, "a11y_heart", {rateText, swingText})
                                            : heart_text::format(ctx, "a11y_heart_no_swing", {rateText}));
    }
    drawTrace(now());
}

// The last minute's rate, from left to right, its height spanning the minute's range.
void HeartController::drawTrace(float t) {
    if (heartTrace == nullptr) return;
    // The last test lets a clock that has gone back redraw at once; otherwise the trace would
    // stand still until the clock passed the old time.
    if (m_lastTraceTime && t - *m_lastTraceTime < TRACE_PERIOD && t >= *m_lastTraceTime) return;
    m_lastTraceTime = t;
    const std::vector<Beat> beats = m_rhythm.beatsSince(t - TRACE_SECONDS);
    if (beats.empty()) {
        heartTrace->setPoints({});
        return;
    }
    auto [low, high] = std::minmax_element(beats.begin(), beats.end(),
                                           [](const Beat& a, const Beat& b) { return a.rate < b.rate; });
    // Rates are centred on the middle of their range. With 62 to 66 the middle is 64 and the span
    // is raised to 10, so they sit at 0.3 and 0.7 of the height; the minimum span keeps small
    // changes from looking large.
    const float mid = 0.5f * (low->rate + high->rate);
    const float span = std::max(TRACE_MIN_SPAN, high->rate - low->rate);
    std::vector<Vec2> points;
    points.reserve(beats.size());
    for (const Beat& b : beats) {
        // A beat 45 s old lies at (60 - 45) / 60, a quarter of the width from the left.
        points.push_back({(b.time - (t - TRACE_SECONDS)) / TRACE_SECONDS * Trace::WIDTH,
                          ((b.rate - mid) / span + 0.5f) * Trace::HEIGHT});
    }
    heartTrace->setPoints(points);
}

}  // namespace tobrel

/*
 * Fills the heart page from what HeartController and ResonanceTest hold, and opens and closes it.
 * The class itself keeps only whether the page is open, so refresh reads everything anew in four
 * parts and writes the texts and controls. The connect and test controls are enabled according to
 * the strap's state, and the result is hidden while a test is under way. Widgets are optional: a
 * missing one is skipped.
 */
#include "heart/heart_panel_controller.hpp"

#include <algorithm>

#include "engine/app_control.hpp"
#include "heart/heart_controller.hpp"
#include "heart/heart_text.hpp"
#include "heart/resonance_test.hpp"
#include "platform/context.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

namespace {

void setText(Label* label, const std::string& text) {
    if (label != nullptr) label->setText(text);
}

}  // namespace

void HeartPanelController::start() {
    if (panelGroup != nullptr) {
        // A hidden page must neither react to touches nor keep them from what lies beneath.
        panelGroup->setInteractable(false);
        panelGroup->setBlocksTouches(false);
    }
    if (panelAnimator != nullptr) panelAnimator->setShown(false);
    refresh();
}

void HeartPanelController::open() {
    // A second call does nothing, so appControl gets one open notice for each closed notice.
    if (m_open) return;
    m_open = true;
    if (panelAnimator != nullptr) {
        panelAnimator->setShown(true);
        panelAnimator->setTrigger("Open");
    }
    if (panelGroup != nullptr) {
        panelGroup->setInteractable(true);
        panelGroup->setBlocksTouches(true);
    }
    if (heartButton != nullptr) heartButton->setExpanded(true);
    if (appControl != nullptr) appControl->onTextPanelOpen();
    refresh();
}

void HeartPanelController::close() {
    if (!m_open) return;
    m_open = false;
    // The animator is only triggered, not hidden, while the touches are given up at once without
    // waiting for the animation.
    if (panelAnimator != nullptr) panelAnimator->setTrigger("Close");
    if (panelGroup != nullptr) {
        panelGroup->setInteractable(false);
        panelGroup->setBlocksTouches(false);
    }
    if (heartButton != nullptr) heartButton->setExpanded(false);
    if (appControl != nullptr) appControl->onTextPanelClosed();
}

void HeartPanelController::refresh() {
    refreshStrap();
    refreshFigures();
    refreshTest();
    refreshResult();
}

void HeartPanelController::refreshStrap() {
    if (heart == nullptr) return;
    const bool available = heart->sensorAvailable();
    const StrapState state = heart->strapState();
    // Availability is tested first, so a host without a sensor gets that status whatever the
    // state.
    const char* status = !available                        ? "heart_status_unavailable"
                         : state == StrapState::Connected  ? "heart_status_connected"
                         : state == StrapState::Connecting ? "heart_status_connecting"
                         : state == StrapState::Lost       ? "heart_status_lost"
                                                           : "heart_status_none";
    setText(statusText, heart_text::format(context(), status));
    if (connectButton != nullptr) {
        connectButton->setShown(available);
        // connectButtonPressed treats Connecting like None, so a press now would call connect() a
        // second time.
        connectButton->setInteractable(state != StrapState::Connecting);
    }
    // These are the two states in which connectButtonPressed disconnects; the button's words must
    // match that choice.
    const bool linked = state == StrapState::Connected || state == StrapState::Lost;
    setText(connectText, heart_text::format(context(), linked ? "heart_disconnect" : "heart_connect"));
}

void HeartPanelController::refreshFigures() {
    if (heart == nullptr || figuresText == nullptr) return;
    // Unlike the main screen's figures, these are hidden while the strap is lost.
    if (heart->strapState() != StrapState::Connected) {
        figuresText->setShown(false);
        return;
    }
    Context& ctx = context();
    const HeartRhythm& r = heart->rhythm();
    const float now = ctx.host.clock.time();
    auto value = [&ctx](std::optional<float> v, int decimals) {
        return v ? heart_text::number(ctx, *v, decimals) : std::string("-");
    };
    // The rhythm looks back over its spectrum window from now; too few beats give no peak, and the
    // figure becomes a dash.
    const std::optional<LowFrequencyPeak> low = r.lowFrequency(now);
    figuresText->setShown(true);
    figuresText->setText(heart_text::format(
        ctx, "heart_figures",
        {value(r.rate(), 0), value(r.lastSwing(), 1), value(r.rmssd(now), 0),
         value(low ? std::optional<float>(low->peakFrequency * 60.0f) : std::nullopt, 1)}));
}

void HeartPanelController::refreshTest() {
    if (test == nullptr || heart == nullptr) return;
    const ResonanceState state = test->state();
    const bool running = state == ResonanceState::Running || state == ResonanceState::Pause;
    if (testButton != nullptr)
        testButton->setInteractable(running || heart->strapState() == StrapState::Connected);
    setText(testText, heart_text::format(context(), running ? "resonance_stop" : "resonance_start"));
    if (testStateText == nullptr) return;
    testStateText->setShown(running);
    // blockRate() and block() are dereferenced below without a test, so this return must come
    // first. The block rate must have a value in both Running and Pause, the block number in
    // Running.
    if (!running) return;
    const std::string rate = heart_text::rhythm(context(), *test->blockRate());
    testStateText->setText(state == ResonanceState::Running
                               ? heart_text::format(context(), "resonance_state_running",
                                                    {std::to_string(*test->block() + 1), rate})
                               : heart_text::format(context(), "resonance_state_pause", {rate}));
}

void HeartPanelController::refreshResult() {
    if (test == nullptr) return;
    const bool running = test->state() == ResonanceState::Running || test->state() == ResonanceState::Pause;
    // An older result stays out of sight while a new test runs.
    const bool shown = test->hasResult() && !running;
    if (result != nullptr) result->setShown(shown);
    // With no best rhythm there is nothing to use, so the button goes even when the rest of the
    // result is shown.
    if (useButton != nullptr) useButton->setShown(shown && test->result().best.has_value());
    if (!shown) return;
    Context& ctx = context();
    const ResonanceResult& r = test->result();
    setText(resultTitleText,
            heart_text::format(ctx, "resonance_result_title", {heart_text::shownDate(r.date)}));
    const std::vector<float> scores = r.combinedScores();
    // The best score sets the full length of the bars; an empty list gives 0, since max_element
    // would have nothing to point to.
    const float top = scores.empty() ? 0.0f : *std::max_element(scores.begin(), scores.end());
    std::string problems;
    for (std::size_t i = 0; i < ROWS; ++i) {
        // The table always has ROWS rows; those beyond the blocks hold dashes and empty bars,
        // which also clears what an earlier result left there.
        const BlockScore* b = i < r.blocks.size() ? &r.blocks[i] : nullptr;
        const std::string rate = b != nullptr ? heart_text::rhythm(ctx, b->rate) : "-";
        setText(rowRate[i], rate);
        // An invalid block still shows its rhythm, but its swing and power are dashes even if they
        // were computed.
        setText(rowSwing[i],
                b != nullptr && b->valid && b->swing ? heart_text::number(ctx, *b->swing, 1) : "-");
        setText(rowPower[i],
                b != nullptr && b->valid && b->power ? heart_text::number(ctx, *b->power, 1) : "-");
        if (rowBar[i] != nullptr) {
            // A score of 1.2 against a best of 1.6 gives 0.75, a bar at 75. A best of zero or less
            // gives empty bars and avoids a division by zero.
            const float fraction = top > 0.0f && i < scores.size() ? scores[i] / top : 0.0f;
            rowBar[i]->setValue(fraction * 100.0f);
            rowBar[i]->setAccessibleValue(heart_text::format(
                ctx, "resonance_bar_value", {rate, heart_text::number(ctx, fraction * 100.0f, 0)}));
        }
        // Each invalid block adds one line. Artefacts are told as dropped out of received
        // intervals, any other problem as received against expected ones.
        if (b != nullptr && !b->valid) {
            if (!problems.empty()) problems += "\n";
            problems +=
                b->problem == BlockProblem::Artefacts
                    ? heart_text::format(ctx, "resonance_invalid_artefacts",
                                         {rate, std::to_string(b->artefacts), std::to_string(b->intervals)})
                    : heart_text::format(ctx, "resonance_invalid_missing",
                                         {rate, std::to_string(b->intervals), std::to_string(b->expected)});
        }
    }
    setText(problemsText, problems);
    // The text is set even when empty, so problems from an earlier result do not remain.
    if (problemsText != nullptr) problemsText->setShown(!problems.empty());
    std::string best;
    if (!r.best) {
        best = heart_text::format(ctx, "resonance_none");
    } else {
        const std::string bestRate = heart_text::rhythm(ctx, *r.best);
        best = heart_text::format(ctx, "resonance_best", {bestRate});
        // The sentence on how sure the test is follows the named rhythm.
        if (r.runnerUp) {
            best.append(" ").append(
                r.close ? heart_text::format(ctx, "resonance_close", {heart_text::rhythm(ctx, *r.runnerUp)})
                        : heart_text::format(ctx, "resonance_sure"));
        }
        // Set only when there is a best rhythm; otherwise the button is hidden and its old words
        // are not seen.
        setText(useText, heart_text::format(ctx, "resonance_use", {bestRate}));
    }
    setText(bestText, best);
}

}  // namespace tobrel

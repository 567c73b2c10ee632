/*
 * Turns a settled change of the rhythm or session length into a text on the announcement label.
 * Each step overwrites the remembered axis and touch count and restarts one delayed call. When
 * that call fires, the axis, the touches and the current mode choose the setting to tell, and its
 * value is read only then. Setting the text starts a second delayed call that empties the label.
 */
#include "text/announcer.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/formats.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"
#include "text/spoken_time.hpp"
#include "text/text_format.hpp"

namespace tobrel {

namespace {

constexpr const char* ANNOUNCE_STEP = "announceStep";
constexpr const char* CLEAR = "clear";

std::string fill(const std::string& pattern, const std::string& value) {
    return fillPlaceholder(pattern, 0, value);
}

}  // namespace

void Announcer::start() {
    m_app = Singleton<AppControl>::instance(context());
}

void Announcer::onDestroy() {
    // The delayed calls capture this, so none may stay pending once the component is gone.
    context().delayedCalls.cancelAll(this);
}

void Announcer::stepped(SwipeDirection axis, int touches) {
    m_axis = axis;
    m_touches = touches;
    DelayedCalls& calls = context().delayedCalls;
    // Cancelling first restarts the wait: steps at 0.0, 0.4 and 0.8 seconds lead to one
    // announcement at about 1.8.
    calls.cancel(this, ANNOUNCE_STEP);
    calls.invoke(this, ANNOUNCE_STEP, SETTLE_SECONDS, [this] { announceStep(); });
}

// The setting the last step changed, as it stands now.
void Announcer::announceStep() {
    const Lang* lang = Singleton<Lang>::instance(context());
    if (m_app == nullptr || lang == nullptr || !m_app->hasUserSettings()) return;
    const UserSettings& s = m_app->userSettings();
    const bool twoFingers = m_touches == 2;
    const auto rate = [&](float frequency) { return formatTwoDecimals(frequency, lang->decimalSeparator()); };
    std::string text;
    if (m_axis == SwipeDirection::Vertical) {
        if (s.mode() == Mode::Advanced) {
            text = twoFingers
                       ? fill(lang->getString("a11y_exhale_value"), spokenSeconds(*lang, s.ExhDuration()))
                       : fill(lang->getString("a11y_inhale_value"), spokenSeconds(*lang, s.InhDuration()));
        } else if (twoFingers && s.mode() == Mode::Target) {
            text = fill(lang->getString("a11y_target_rate_value"), rate(s.TargetFrequency()));
        } else {
            text = fill(lang->getString("a11y_rate_value"), rate(s.Frequency()));
        }
    } else if (m_axis == SwipeDirection::Horizontal) {
        // Outside Target mode the number of fingers makes no difference on this axis.
        if (s.mode() != Mode::Target) {
            text = fill(lang->getString("a11y_length_value"), spokenTime(*lang, s.Duration()));
        } else if (twoFingers) {
            text = fill(lang->getString("a11y_steady_value"), spokenTime(*lang, s.SteadyDuration()));
        } else {
            text = fill(lang->getString("a11y_ramp_value"), spokenTime(*lang, s.Duration()));
        }
    }
    // An axis that is neither vertical nor horizontal leaves the text empty, and announce() then
    // leaves the label as it is.
    announce(text);
}

void Announcer::announce(const std::string& text) {
    if (announcement == nullptr || text.empty()) return;
    announcement->setText(text);
    DelayedCalls& calls = context().delayedCalls;
    // Without this, the timer of an earlier text would wipe the new one before its full time.
    calls.cancel(this, CLEAR);
    calls.invoke(this, CLEAR, CLEAR_SECONDS, [this] { announcement->setText(""); });
}

}  // namespace tobrel

#pragma once

#include <optional>

#include "platform/component.hpp"

namespace tobrel {

class Label;
class OpacityGroup;
class Slider;
class UserSettings;
class Widget;

// The top of the main screen: progress bar, elapsed counter, session duration and, in
// Target mode, the steady part.
class TopHUDController : public Component {
public:
    using Component::Component;

    Slider* progressBar = nullptr;
    Slider* steadyDurBar = nullptr;
    Label* counterText = nullptr;
    Label* durationText = nullptr;
    Widget* quitButton = nullptr;
    // The group the counter and the bars sit in, which the dimming fades out.
    OpacityGroup* group = nullptr;

    void start() override;
    void updateSteadyDurBarActivation();
    // Both bars' ranges and the duration text, then update().
    void updateDurations(float elapsedTime);
    // The progress bar and the counter. (The per-frame update() is not used: the session
    // controller says when and with what time.)
    using Component::update;
    void update(float elapsedTime);
    // While the session runs the bar fills at the clock's pace to its end: the host is handed
    // that motion, so it need not run a frame to move the bar. holdStill() ends it.
    void moveWithSession(float elapsedTime);
    void holdStill();
    // Whether the counter shows `elapsedTime` (it is updated every few frames).
    bool showsElapsed(float elapsedTime) const;
    // Whether the counter can be seen: shown, in a top that is not faded out (it counts as seen
    // from the moment it starts to fade in until it has faded out).
    bool counterShown() const;
    void reset();

private:
    bool takeUserSettings();
    void showSteadyPart(float duration, float steady);
    // Whole seconds, as the settings hold them.
    void showDuration(int duration, std::optional<int> steady);
    // The bar's value for assistive technology, rewritten when a whole second or the total
    // changes.
    void speakProgress(float elapsedTime);

    UserSettings* m_userSettings = nullptr;
    int m_spokenElapsed = -1;
    int m_spokenTotal = -1;
};

}  // namespace tobrel

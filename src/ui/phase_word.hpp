#pragma once

#include <string>

#include "platform/component.hpp"

namespace tobrel {

class AppControl;
class Breather;
class Label;
class Toggle;

// The breathing phase in words ("Breathe in", "Breathe out", in the interface language): a
// label that assistive technology announces at each change, and that shows under the
// breather when the user switches the phase word on (ShowPhaseWord; otherwise it is
// transparent and only heard). Empty while no session has begun or once it is complete.
class PhaseWord : public Component {
public:
    using Component::Component;

    Label* phaseText = nullptr;
    Breather* breather = nullptr;
    Toggle* toggle = nullptr;  // the Display page's switch

    void start() override;
    // Follows the breather in the frame in which it changes phase.
    void update() override;
    // Its changes come from the breather's, which only happen in frames that run anyway.
    bool hasWork() const override { return false; }

    // Bound to the Display page's switch; the settings panel saves the change when it closes.
    void showPhaseWord(bool show);

private:
    void showAlpha();

    AppControl* m_app = nullptr;
    std::string m_inhale;
    std::string m_exhale;
};

}  // namespace tobrel

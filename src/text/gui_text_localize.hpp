#pragma once

#include <string>

#include "platform/component.hpp"

namespace tobrel {

class Label;
class Lang;

// Gives a label its text from a string id stored with it.
class GUITextLocalize : public Component {
public:
    using Component::Component;

    Label* label = nullptr;
    std::string localizeKey;
    bool forceUpper = false;

    void start() override { update(); }
    // Sets the label's text from localizeKey again.
    void update() override;
};

}  // namespace tobrel

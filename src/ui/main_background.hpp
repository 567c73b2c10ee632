#pragma once

#include "engine/colored_ui_element.hpp"

namespace tobrel {

// The full-screen background, in the record's background colour.
class MainBackground : public ColoredUIElement {
public:
    using ColoredUIElement::ColoredUIElement;

    void start() override;
};

}  // namespace tobrel

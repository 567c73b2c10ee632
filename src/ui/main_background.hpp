#pragma once

#include "engine/colored_ui_element.hpp"

namespace tobrel {

// The full-screen background: the record's background colour, black in night display.
class MainBackground : public ColoredUIElement {
public:
    static constexpr Color NIGHT_COLOR{0.0f, 0.0f, 0.0f, 1.0f};

    using ColoredUIElement::ColoredUIElement;

    void start() override;
};

}  // namespace tobrel

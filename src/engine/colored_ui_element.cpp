/*
 * Parses palette strings into colours and hands them to the attached image. A stored number passes
 * through colorFor and then setColor, while GetColors runs the same parser over the whole palette
 * without touching the image. Nothing is cached, so each call reads the palette as it stands.
 */
#include "engine/colored_ui_element.hpp"

#include <sstream>

#include "platform/context.hpp"
#include "platform/formats.hpp"
#include "platform/log.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

std::optional<Color> ColoredUIElement::parseColor(const std::string& entry) {
    float v[4];
    std::stringstream ss(entry);
    std::string piece;
    for (float& x : v) {
        // Fewer than four pieces, or one that is not a number, reject the whole entry, while
        // pieces past the fourth are never read. "255,0,51,255" becomes 1, 0, 0.2, 1.
        if (!std::getline(ss, piece, ',') || !parseFloat(piece, x)) return std::nullopt;
    }
    return Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

void ColoredUIElement::setColor(int colorNumber) {
    // The sign is tested before the cast to std::size_t below, which would turn -1 into a huge
    // index.
    if (colors.empty() || colorNumber < 0 || colorNumber >= static_cast<int>(colors.size()) ||
        coloredElement == nullptr) {
        return;
    }
    if (const auto c = parseColor(colors[static_cast<std::size_t>(colorNumber)])) {
        coloredElement->setColor(*c);
    }
}

int ColoredUIElement::colorFor(int storedNumber) const {
    return storedNumber >= 0 && storedNumber < static_cast<int>(colors.size()) ? storedNumber : defaultColor;
}

void ColoredUIElement::showStoredColor(int storedNumber) {
    const int shown = colorFor(storedNumber);
    if (shown != storedNumber) {
        context().host.log.warning(objectName() + ": colour " + std::to_string(storedNumber) +
                                   " is not in the palette; colour " + std::to_string(shown) +
                                   " shows instead");
    }
    setColor(shown);
}

void ColoredUIElement::setColor(Color color) {
    if (coloredElement != nullptr) coloredElement->setColor(color);
}

std::optional<std::vector<std::optional<Color>>> ColoredUIElement::GetColors() const {
    if (colors.empty()) return std::nullopt;
    std::vector<std::optional<Color>> out;
    out.reserve(colors.size());
    for (const auto& entry : colors) out.push_back(parseColor(entry));
    return out;
}

}  // namespace tobrel

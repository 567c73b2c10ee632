#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/geometry.hpp"

namespace tobrel {

class Image;

// A screen element whose colour is chosen by number from a palette of strings,
// each "red,green,blue,alpha" on a 0..255 scale.
class ColoredUIElement : public Component {
public:
    using Component::Component;

    std::vector<std::string> colors;
    Image* coloredElement = nullptr;
    // The number shown in place of a stored one that the palette lacks (a damaged file's).
    int defaultColor = 0;

    // Shows palette colour `colorNumber`; an absent palette, a number outside it, a
    // malformed entry or a missing image leave the colour as it was.
    void setColor(int colorNumber);
    void setColor(Color color);
    // The palette number shown for a stored one: itself where the palette has it, else
    // defaultColor.
    int colorFor(int storedNumber) const;
    // Shows the colour for a stored number; one the palette lacks is logged and shows the
    // default instead, so that the element never keeps the scene's colour.
    void showStoredColor(int storedNumber);
    // The whole palette, parsed, in order; nothing when the palette is empty. A malformed
    // entry comes back as nothing at its index.
    std::optional<std::vector<std::optional<Color>>> GetColors() const;

    static std::optional<Color> parseColor(const std::string& entry);
};

}  // namespace tobrel

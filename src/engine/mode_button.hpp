#pragma once

#include "engine/modes.hpp"
#include "platform/component.hpp"
#include "platform/geometry.hpp"
#include "platform/tweens.hpp"

namespace tobrel {

class Button;
class Image;
class ModeSelector;
class Node;
class OpacityGroup;

// One button of the mode selector: slides into the unfolded column and back, fading the
// modes that are not current.
class ModeButton : public Component {
public:
    using Component::Component;

    ModeSelector* modeSelector = nullptr;
    Mode mode = Mode::Normal;
    Image* image = nullptr;
    // The button's screen object, moved up and down in the selector's local layout.
    Node* transform = nullptr;
    OpacityGroup* group = nullptr;
    Button* button = nullptr;
    Color selectedColor{0.48f, 0.88f, 0.66f, 1.0f};
    Color notSelectedColor{0.74f, 0.74f, 0.74f, 1.0f};
    float animDuration = 0.3f;

    void onButtonClicked();
    void setSelected(bool selected);
    void show(int yOffset);
    void hide(int yOffset, bool interactable);

private:
    // Completes a slide still under way, so that the next starts from its end.
    void finishSequence();
    TweenHandle startSlide(int yOffset);

    TweenHandle m_sequence;
};

}  // namespace tobrel

#pragma once

#include "platform/component.hpp"
#include "platform/geometry.hpp"

namespace tobrel {

class RectLayout;
class ScreenResolutionChecker;

// Keeps a screen element inside the screen's safe area (notches, rounded corners, system
// bars): pulls the chosen edges in to the safe area (crop) or moves the whole element by the
// inset of one chosen edge (translate). Every update starts from the offsets the scene gave
// the element, so repeating one gives the same layout.
class SafeArea : public Component {
public:
    static constexpr float UPDATE_DELAY = 0.1f;

    using Component::Component;

    // The element this component sits on.
    RectLayout* rectTransform = nullptr;
    ScreenResolutionChecker* screenResolutionChecker = nullptr;
    bool crop = false;
    bool translate = false;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;

    // Subscribes to the checker; the scene calls it once the fields are set.
    void awake() override;
    void start() override { UpdateSafeArea(); }
    void onDestroy() override;

    void UpdateSafeArea();
    void UpdateSafeAreaInvoke();
    void init();
    Vec2 ScreenResolution() const;

    bool initialized() const { return m_initialized; }
    Vec2 baseOffsetMin() const { return m_baseOffsetMin; }
    Vec2 baseOffsetMax() const { return m_baseOffsetMax; }

private:
    bool m_initialized = false;
    bool m_updatePending = false;
    Vec2 m_baseOffsetMin;
    Vec2 m_baseOffsetMax;
};

}  // namespace tobrel

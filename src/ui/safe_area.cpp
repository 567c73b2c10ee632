#include "ui/safe_area.hpp"

#include "platform/context.hpp"
#include "platform/toolkit/controls.hpp"
#include "ui/screen_resolution_checker.hpp"

namespace tobrel {

void SafeArea::awake() {
    if (screenResolutionChecker != nullptr) {
        screenResolutionChecker->OnScreenResolutionChangedEvent.subscribe(this,
                                                                          [this] { UpdateSafeAreaInvoke(); });
    }
}

void SafeArea::onDestroy() {
    if (screenResolutionChecker != nullptr)
        screenResolutionChecker->OnScreenResolutionChangedEvent.unsubscribe(this);
}

Vec2 SafeArea::ScreenResolution() const {
    const Screen& screen = context().host.screen;
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

void SafeArea::init() {
    m_baseOffsetMin = rectTransform->offsetMin();
    m_baseOffsetMax = rectTransform->offsetMax();
    m_initialized = true;
}

void SafeArea::UpdateSafeArea() {
    if (rectTransform == nullptr) return;
    const Vec2 scale = rectTransform->lossyScale();
    // An element scaled to nothing has no units to speak of; it waits for the next change.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    if (!m_initialized) init();

    const Rect s = context().host.screen.safeArea();
    const Vec2 size = ScreenResolution();
    const float l = s.xMin / scale.x;
    const float r = (s.xMax - size.x) / scale.x;
    const float b = s.yMin / scale.y;
    const float t = (s.yMax - size.y) / scale.y;

    Vec2 min = m_baseOffsetMin;
    Vec2 max = m_baseOffsetMax;
    if (crop) {
        if (left) min.x = l;
        if (right) max.x = r;
        if (top) max.y = t;
        if (bottom) min.y = b;
    } else if (translate) {
        // Both edges of an axis crop it; one edge moves the element away from that edge.
        if (left && right) {
            min.x = l;
            max.x = r;
        } else if (left) {
            min.x += l;
            max.x += l;
        } else if (right) {
            min.x += r;
            max.x += r;
        }
        if (top && bottom) {
            min.y = b;
            max.y = t;
        } else if (top) {
            min.y += t;
            max.y += t;
        } else if (bottom) {
            min.y += b;
            max.y += b;
        }
    }
    rectTransform->setOffsetMin(min);
    rectTransform->setOffsetMax(max);
}

void SafeArea::UpdateSafeAreaInvoke() {
    // One pending update serves a whole burst of changes (a resize fires many): it reads the
    // screen when it runs, which is after the last change that found it pending.
    if (m_updatePending) return;
    m_updatePending = true;
    context().delayedCalls.invoke(this, "UpdateSafeArea", UPDATE_DELAY, [this] {
        m_updatePending = false;
        UpdateSafeArea();
    });
}

}  // namespace tobrel

#pragma once

#include "platform/component.hpp"
#include "platform/event.hpp"

namespace tobrel {

class RectLayout;

// Sits on an element whose size follows the screen and tells its subscribers when that size
// changes (a rotation, a split screen, a new resolution). Changes that come while the scene
// is still loading are only logged.
class ScreenResolutionChecker : public Component {
public:
    // The name of the host's size-change notification, as it appears in the log.
    static constexpr const char* NOTIFICATION_NAME = "OnRectTransformDimensionsChange";

    using Component::Component;

    // The element whose size the host reports; the checker binds itself to it.
    void watch(RectLayout& element);

    void start() override { m_started = true; }

    bool started() const { return m_started; }
    void OnRectTransformDimensionsChange();

    VoidEvent OnScreenResolutionChangedEvent;

private:
    bool m_started = false;
};

}  // namespace tobrel

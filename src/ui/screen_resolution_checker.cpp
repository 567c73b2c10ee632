/*
 * Turns an element's size notifications into an event for subscribers, logging each one but
 * raising the event only once start has run.
 */
#include "ui/screen_resolution_checker.hpp"

#include <string>

#include "platform/context.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

void ScreenResolutionChecker::watch(RectLayout& element) {
    // The callback holds a bare this, so the checker must outlive the element's notifications.
    element.onSizeChanged.push_back([this] { OnRectTransformDimensionsChange(); });
}

void ScreenResolutionChecker::OnRectTransformDimensionsChange() {
    context().host.log.info(std::string(NOTIFICATION_NAME) + " started=" + (m_started ? "True" : "False"));
    if (m_started && OnScreenResolutionChangedEvent.hasSubscribers()) OnScreenResolutionChangedEvent.raise();
}

}  // namespace tobrel

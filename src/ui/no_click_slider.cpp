/*
 * Writes one log line per call and does nothing else.
 */
#include "ui/no_click_slider.hpp"

#include "platform/context.hpp"

namespace tobrel {

void NoClickSlider::onPointerDown() {
    context().host.log.info("OnPointerDown");
}

}  // namespace tobrel

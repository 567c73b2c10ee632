/*
 * Forwards each request to the page's heart-rate functions and keeps no state; connecting returns
 * no result here, since outcomes arrive as events.
 */
#include "platform/web/web_heart_sensor.hpp"

#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

bool WebHeartSensor::available() const {
    return tobrel_js_heart_available() != 0;
}

void WebHeartSensor::connect() {
    tobrel_js_heart_connect();
}

void WebHeartSensor::reconnect() {
    tobrel_js_heart_reconnect();
}

void WebHeartSensor::disconnect() {
    tobrel_js_heart_disconnect();
}

}  // namespace tobrel::web

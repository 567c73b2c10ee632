#pragma once

// Web host: every service of the browser wired into one Host (see the files of each area).

#include "platform/host.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/web/web_clock_input.hpp"
#include "platform/web/web_heart_sensor.hpp"
#include "platform/web/web_resources.hpp"
#include "platform/web/web_screen.hpp"
#include "platform/web/web_storage.hpp"
#include "platform/web/web_system.hpp"
#include "platform/web/web_vibration.hpp"

namespace tobrel::web {

struct WebHost {
    WebClock clock;
    WebInput input;
    WebScreen screen;
    WebAudio audio{clock};
    WebResources resources;
    WebStorage storage;
    WebVibration vibration;
    WebLog log;
    WebSystem system{log};
    WebHeartSensor heart;
    Host host{clock, input, screen, audio, resources, storage, vibration, system, log, heart};
};

}  // namespace tobrel::web

#pragma once

#include "platform/audio.hpp"
#include "platform/clock.hpp"
#include "platform/heart_sensor.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/screen.hpp"
#include "platform/storage.hpp"
#include "platform/system.hpp"
#include "platform/vibration.hpp"

namespace tobrel {

// Everything a host gives the core. Components take what they need at construction.
struct Host {
    Clock& clock;
    Input& input;
    Screen& screen;
    Audio& audio;
    Resources& resources;
    Storage& storage;
    Vibration& vibration;
    System& system;
    Log& log;
    HeartSensor& heart;
};

}  // namespace tobrel

#pragma once

#include "platform/component_registry.hpp"
#include "platform/delayed_calls.hpp"
#include "platform/host.hpp"
#include "platform/toolkit/widget_registry.hpp"
#include "platform/tweens.hpp"

namespace tobrel {

// What every component of a scene shares: the host's services and the scene's facilities.
struct Context {
    Host& host;
    ComponentRegistry& components;
    WidgetRegistry& widgets;
    Tweens& tweens;
    DelayedCalls& delayedCalls;
};

}  // namespace tobrel

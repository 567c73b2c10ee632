#pragma once

namespace tobrel {

// The pace of a breathing cycle: the lateness it makes up and the speeds its phases run at,
// with the rhythm's frequency from its start on (which moves along the Target ramp).
struct CyclePace {
    float cycleDelta = 0.0f;
    float frequency = 0.0f;
    float inhaleSpeed = 0.0f;
    float exhaleSpeed = 0.0f;
};

// A phase change to come, on the session clock, with the pace from there on.
struct PhaseBoundary {
    double at = 0.0;
    bool inhale = true;  // the phase that begins is an inhalation (a cycle begins)
    CyclePace pace;
};

}  // namespace tobrel

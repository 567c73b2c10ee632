#pragma once

#include <string>

#include "engine/modes.hpp"
#include "platform/system.hpp"

namespace tobrel {

// One practice session as the journal keeps it.
struct JournalEntry {
    LocalTime start;  // when the session began, on the wall clock where it was lived
    int plannedSeconds = 0;
    int actualSeconds = 0;
    bool completed = false;
    Mode mode = Mode::Normal;
    // Breaths per minute as the session began and as it ended (a Target session moves between
    // them); in Advanced mode, those of the inhale and exhale seconds.
    float startFrequency = 0.0f;
    float endFrequency = 0.0f;
    // The phases' seconds as the session ended, and their ratio (inhale over exhale).
    float inhale = 0.0f;
    float exhale = 0.0f;
    float ratio = 0.0f;
    std::string soundSet;  // the sound set's name, empty when the sound was off

    bool operator==(const JournalEntry&) const = default;
};

}  // namespace tobrel

#pragma once

#include <string>

namespace tobrel {

class Lang;

// A whole number of seconds as assistive technology reads it, in the interface language:
// "1 minute 5 seconds", "5 minutes", "0 seconds" (French: "0 seconde").
std::string spokenTime(const Lang& lang, int seconds);

// Seconds with their fraction as a reader says them: "4.1 seconds", "1 second" (French: "4,1
// secondes", "1,5 seconde"), from a phase's length.
std::string spokenSeconds(const Lang& lang, float seconds);

// A Target session's length: "5 minutes, plus 1 minute steady".
std::string spokenLengthWithSteady(const Lang& lang, int rampSeconds, int steadySeconds);

// "Session complete · 5 minutes": the message at the end of a session of `seconds`.
std::string sessionCompleteMessage(const Lang& lang, int seconds);

// "{0} of {1}" with both times spoken: a progress bar's value.
std::string spokenProgress(const Lang& lang, int elapsedSeconds, int totalSeconds);

}  // namespace tobrel

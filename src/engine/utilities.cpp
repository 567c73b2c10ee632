/*
 * Forwards time formatting to the namespace's free function.
 */
#include "engine/utilities.hpp"

#include "platform/formats.hpp"

namespace tobrel {

std::string Utilities::secondsToMinSecString(float secs) {
    // The qualifier is needed: a bare secondsToMinSecString would find this member and call itself
    // without end.
    return tobrel::secondsToMinSecString(secs);
}

}  // namespace tobrel

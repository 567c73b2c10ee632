#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sim/temp_folder.hpp"

namespace tobrel::test {

// A sound set of a catalogue written for a test: clip names and their fade-out durations.
struct TestSet {
    std::string name;
    std::vector<std::string> clips;
    std::vector<std::string> fadeouts;  // as the catalogue writes them
};

// The catalogue's text for the given sets.
std::string catalogueXml(const std::vector<TestSet>& sets);

// A resources folder of its own: a catalogue and silent WAV clips of chosen lengths.
class AudioResources {
public:
    // Writes Config/AudioSets.xml with `catalogue` (nothing when it is empty) and one clip
    // per entry of `clipSeconds` under AudioClips/.
    AudioResources(const std::string& catalogue, const std::map<std::string, double>& clipSeconds);
    const std::string& path() const { return m_folder.path(); }

private:
    sim::TempFolder m_folder;
};

}  // namespace tobrel::test

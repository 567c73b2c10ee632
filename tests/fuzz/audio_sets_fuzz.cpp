// The sound-set catalogue on any bytes: a catalogue is refused with a reason, or every set
// in it can be chosen and stepped through, clip by clip, as the guidance player does.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/audio_sets_manager.hpp"
#include "platform/sim/sim_host.hpp"
#include "platform/sim/temp_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No clips at all: every clip asked for is missing, as a broken package would have it.
    static tobrel::sim::TempFolder emptyResources;
    static tobrel::sim::SimResources resources(emptyResources.path());
    std::string failure;
    const auto catalogue =
        tobrel::AudioSetsManager::fromXml(std::string(reinterpret_cast<const char*>(data), size), failure);
    if (!catalogue) {
        if (failure.empty()) {
            std::fprintf(stderr, "audio sets: a catalogue refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    catalogue->saveUserSettings = [] {};
    catalogue->localizedPlayslist(nullptr);
    const auto sets = static_cast<std::int32_t>(catalogue->AudioSetsList().size());
    for (std::int32_t i = -1; i <= sets; ++i) {
        catalogue->setCurrentAudioSetIndex(i);
        tobrel::AudioSet& set = catalogue->getCurrentAudioSet();
        for (int step = 0; step <= set.size(); ++step) {
            set.getCurrentClip(resources);
            set.getCurrentFadeoutDuration();
            set.nextClip();
        }
        set.previousClip();
        set.setClipIndex(set.size() + 1);
        catalogue->nextAudioSet();
        catalogue->previousAudioSet();
    }
    return 0;
}

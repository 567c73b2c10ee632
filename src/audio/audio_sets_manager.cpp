/*
 * Builds the list of sound sets from an XML catalogue and moves the current position through it.
 * The text is parsed, each set is filled from its child elements and then checked, and the first
 * problem found rejects the whole catalogue with a reason in `failure`. A manager comes back only
 * when at least one set is left at the end. Changing the current set first drops the clips loaded
 * by the one being left.
 */
#include "audio/audio_sets_manager.hpp"

#include <cmath>
#include <cstring>
#include <optional>

#include <pugixml.hpp>

#include "platform/formats.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "text/lang.hpp"

namespace tobrel {

namespace {

// The character data of an element, or nothing when it holds elements.
std::optional<std::string> elementText(const pugi::xml_node& element) {
    std::string out;
    for (const pugi::xml_node child : element.children()) {
        // Nothing is returned here, as opposed to the empty string that an empty element gives.
        if (child.type() == pugi::node_element) return std::nullopt;
        // The pieces are joined because one text can span several nodes: "in" followed by a CDATA
        // section "hale" gives "inhale".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    }
    return out;
}

// True only for an element with exactly this name, case included; text, comments and the null node
// fail on their type.
bool named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// The items of a list element (<string> or <float> children), as texts.
bool listItems(const pugi::xml_node& list, const char* itemName, std::vector<std::string>& out,
               std::string& failure) {
    for (const pugi::xml_node item : list.children()) {
        if (item.type() != pugi::node_element) continue;
        if (!named(item, itemName)) {
            failure =
                std::string("<") + list.name() + "> holds <" + item.name() + ">, not <" + itemName + ">";
            return false;
        }
        auto text = elementText(item);
        if (!text) {
            failure = std::string("a <") + itemName + "> of <" + list.name() + "> holds elements";
            return false;
        }
        // Items are appended, so the caller passes an empty vector; after a failure it holds the
        // items read so far.
        out.push_back(*text);
    }
    return true;
}

// One <AudioSet>, filled through its properties in document order.
bool readSet(const pugi::xml_node& element, AudioSet& set, std::string& failure) {
    for (const pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        // A property without an element keeps the default from AudioSet, such as index 0; a
        // repeated list replaces the earlier one.
        const std::string name = child.name();
        if (name == "ClipNames") {
            std::vector<std::string> names;
            if (!listItems(child, "string", names, failure)) return false;
            set.setClipNames(std::move(names));
        } else if (name == "ClipFadeoutDurations") {
            std::vector<std::string> texts;
            if (!listItems(child, "float", texts, failure)) return false;
            std::vector<float> durations;
            for (const std::string& text : texts) {
                float value = 0.0f;
                // One unreadable duration rejects the set; skipping it would shift the later
                // durations onto the wrong clips.
                if (!parseFloat(text, value)) {
                    failure = "the fade-out duration \"" + text + "\" is not a number";
                    return false;
                }
                durations.push_back(value);
            }
            set.setClipFadeoutDurations(std::move(durations));
        } else if (name == "Name" || name == "ClipIndex") {
            const auto text = elementText(child);
            if (!text) {
                failure = "<" + name + "> holds elements";
                return false;
            }
            if (name == "Name") {
                set.setName(*text);
            } else {
                int index = 0;
                if (!parseInt(*text, index)) {
                    failure = "the ClipIndex \"" + *text + "\" is not a whole number";
                    return false;
                }
                set.setClipIndex(index);
            }
        }
        // Other elements belong to another version of the catalogue.
    }
    return true;
}

// What the player relies on in every set; empty when the set keeps it.
std::string brokenInvariant(const AudioSet& set) {
    if (set.size() == 0) return "has no clips";
    // Durations pair with clips by position, so 4 names with 3 durations give "has 3 fade-out
    // durations for 4 clips". Extra durations pass here, but the loop below still checks their
    // values.
    if (set.ClipFadeoutDurations().size() < set.ClipNames().size()) {
        return "has " + std::to_string(set.ClipFadeoutDurations().size()) + " fade-out durations for " +
               std::to_string(set.size()) + " clips";
    }
    for (const float d : set.ClipFadeoutDurations()) {
        // NaN fails every ordered comparison, so d <= 0 alone would let it through; isfinite()
        // stops it and the infinities.
        if (!std::isfinite(d) || d <= 0.0f) return "has a fade-out duration of " + formatGeneral(d);
    }
    return {};
}

}  // namespace

std::unique_ptr<AudioSetsManager> AudioSetsManager::fromXml(const std::string& text, std::string& failure) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        failure = "malformed XML at offset " + std::to_string(parsed.offset) + ": " + parsed.description();
        return nullptr;
    }
    const pugi::xml_node root = doc.document_element();
    if (!named(root, "AudioSetsManager")) {
        failure = std::string("the root element is <") + root.name() + ">, not <AudioSetsManager>";
        return nullptr;
    }
    auto manager = std::make_unique<AudioSetsManager>();
    std::vector<AudioSet> sets;
    for (const pugi::xml_node list : root.children("AudioSetsList")) {
        // With several lists only the last one's sets are kept, though a broken set in an earlier
        // list still rejects the catalogue.
        sets.clear();
        for (const pugi::xml_node element : list.children()) {
            if (element.type() != pugi::node_element) continue;
            if (!named(element, "AudioSet")) {
                failure = std::string("<AudioSetsList> holds <") + element.name() + ">, not <AudioSet>";
                return nullptr;
            }
            AudioSet set;
            if (!readSet(element, set, failure)) {
                // Messages count sets from 1: with two already accepted, the broken one is "sound
                // set 3".
                failure = "sound set " + std::to_string(sets.size() + 1) + ": " + failure;
                return nullptr;
            }
            if (const std::string broken = brokenInvariant(set); !broken.empty()) {
                failure = "sound set " + std::to_string(sets.size() + 1) + " (" + set.Name() + ") " + broken;
                return nullptr;
            }
            sets.push_back(std::move(set));
        }
    }
    // This also catches a root without an AudioSetsList. Refusing an empty catalogue keeps the
    // starting index 0 valid for getCurrentAudioSet().
    if (sets.empty()) {
        failure = "it holds no sound set";
        return nullptr;
    }
    manager->setAudioSetsList(std::move(sets));
    return manager;
}

std::unique_ptr<AudioSetsManager> AudioSetsManager::getAudioSetsManager(const Resources& resources,
                                                                        Log& log) {
    const auto text = resources.loadText(AUDIO_SETS_RESOURCE);
    if (!text) {
        log.error(std::string("AudioSetsManager: the sound-set catalogue ") + AUDIO_SETS_RESOURCE +
                  " is missing; the guidance stays silent");
        return nullptr;
    }
    std::string failure;
    auto manager = fromXml(*text, failure);
    if (manager == nullptr) {
        log.error(std::string("AudioSetsManager: the sound-set catalogue ") + AUDIO_SETS_RESOURCE +
                  " cannot be used, " + failure + "; the guidance stays silent");
    }
    return manager;
}

void AudioSetsManager::setCurrentAudioSetIndex(std::int32_t index) {
    // The reset comes before the index moves, or it would clear the new set instead of the one
    // being left. It happens even when the index is refused, and at() throws if the list is empty.
    getCurrentAudioSet().reset();
    if (index >= 0 && index < static_cast<std::int32_t>(m_audioSetsList.size())) m_currentSetIndex = index;
    if (saveUserSettings) saveUserSettings();
}

void AudioSetsManager::nextAudioSet() {
    getCurrentAudioSet().reset();
    ++m_currentSetIndex;
    // Wraps to the first set: with 3 sets, index 2 becomes 3 and then 0. Unlike
    // setCurrentAudioSetIndex(), stepping does not call saveUserSettings.
    if (m_currentSetIndex >= static_cast<std::int32_t>(m_audioSetsList.size())) m_currentSetIndex = 0;
}

void AudioSetsManager::previousAudioSet() {
    getCurrentAudioSet().reset();
    --m_currentSetIndex;
    // Wraps to the last set: with 3 sets, index 0 becomes -1 and then 2.
    if (m_currentSetIndex < 0) m_currentSetIndex = static_cast<std::int32_t>(m_audioSetsList.size()) - 1;
}

std::vector<std::string> AudioSetsManager::localizedPlayslist(const Lang* lang) const {
    std::vector<std::string> names;
    for (const AudioSet& set : m_audioSetsList) {
        // The set's name doubles as the string id for the lookup and is used as it stands without
        // a Lang.
        names.push_back(lang != nullptr ? lang->getString(set.Name()) : set.Name());
    }
    return names;
}

}  // namespace tobrel

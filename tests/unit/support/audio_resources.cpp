/*
 * Builds the audio files a test needs in a temporary resources folder: the catalogue as XML text,
 * and silent WAV clips assembled byte by byte so that each has a chosen length.
 */
#include "support/audio_resources.hpp"

#include <cstdint>

namespace tobrel::test {

namespace {

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine: 1000
// (0x3E8) becomes E8 03 00 00.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFFu));
    out.push_back(static_cast<char>(v >> 8));
}

// A silent 8-bit mono PCM WAV file at 1000 samples per second.
std::string silentWav(double seconds) {
    constexpr std::uint32_t RATE = 1000;
    // Adding 0.5 before the cast rounds to the nearest sample, so lengths are exact to a
    // millisecond. The length must not be negative.
    const auto samples = static_cast<std::uint32_t>(seconds * RATE + 0.5);
    std::string wav = "RIFF";
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    put32(wav, 36 + samples);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, RATE);
    put32(wav, RATE);  // bytes per second
    put16(wav, 1);
    put16(wav, 8);
    wav += "data";
    put32(wav, samples);
    // 8-bit PCM is unsigned, so silence is the middle value 0x80 and not zero.
    wav.append(samples, static_cast<char>(0x80));
    return wav;
}

}  // namespace

// Names and durations go in unescaped, so they must already be valid XML text.
std::string catalogueXml(const std::vector<TestSet>& sets) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AudioSetsManager>\n  <AudioSetsList>\n";
    for (const TestSet& set : sets) {
        xml += "    <AudioSet>\n      <ClipNames>";
        for (const auto& clip : set.clips) xml += "<string>" + clip + "</string>";
        xml += "</ClipNames>\n      <Name>" + set.name + "</Name>\n      <ClipFadeoutDurations>";
        for (const auto& d : set.fadeouts) xml += "<float>" + d + "</float>";
        xml += "</ClipFadeoutDurations>\n    </AudioSet>\n";
    }
    return xml + "  </AudioSetsList>\n</AudioSetsManager>\n";
}

AudioResources::AudioResources(const std::string& catalogue,
                               const std::map<std::string, double>& clipSeconds) {
    if (!catalogue.empty()) m_folder.write("Config/AudioSets.xml", catalogue);
    for (const auto& [name, seconds] : clipSeconds)
        m_folder.write("AudioClips/" + name + ".wav", silentWav(seconds));
}

}  // namespace tobrel::test

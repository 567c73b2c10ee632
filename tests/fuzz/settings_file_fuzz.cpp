// The settings-file reader on any bytes. Whatever it accepts must survive a save and a
// load unchanged: the same record, bit for bit, and the same text when saved again.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>

#include "app/settings_file.hpp"
#include "engine/settings_properties.hpp"

namespace {

constexpr const char* VERSION = "Tobrel 3.2";

// Equal values, floats compared by their bits.
bool same(const tobrel::SettingValue& a, const tobrel::SettingValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "settings file: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto record = tobrel::SettingsFile::fromXml(text, VERSION);
    if (!record) return 0;
    const std::string saved = tobrel::SettingsFile::toXml(*record);
    std::string failure;
    const auto back = tobrel::SettingsFile::fromXml(saved, VERSION, &failure);
    if (!back) fail("a saved record does not load again", failure + "\n" + saved);
    for (const tobrel::SettingProperty& p : tobrel::settingProperties()) {
        if (!same(p.get(*record), p.get(*back))) fail("a property changed in a save and a load", p.name);
    }
    if (tobrel::SettingsFile::toXml(*back) != saved)
        fail("saving the loaded record gives another text", saved);
    return 0;
}

// The number texts. Any 32-bit float written in the settings file's form reads back bit for
// bit; any text that reads as a finite number does so again once written; no value makes
// the display forms fail.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/formats.hpp"

namespace {

void expectRoundTrip(float value) {
    const std::string text = tobrel::formatGeneral(value, '.');
    float back = 0.0f;
    if (!tobrel::parseFloat(text, back) || std::memcmp(&back, &value, sizeof value) != 0) {
        std::fprintf(stderr, "formats: %.9g written as \"%s\" does not read back\n",
                     static_cast<double>(value), text.c_str());
        std::abort();
    }
}

bool finite(float v) {
    return v - v == 0.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= sizeof(float)) {
        float value = 0.0f;
        std::memcpy(&value, data, sizeof value);
        tobrel::formatTwoDecimals(value, ',');
        tobrel::formatGeneral(value, ',');
        tobrel::secondsToMinSecString(value);
        if (finite(value)) expectRoundTrip(value);
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    float parsed = 0.0f;
    if (tobrel::parseFloat(text, parsed) && finite(parsed)) expectRoundTrip(parsed);
    int whole = 0;
    int again = 0;
    if (tobrel::parseInt(text, whole) &&
        (!tobrel::parseInt(std::to_string(whole), again) || again != whole)) {
        std::fprintf(stderr, "formats: the whole number %d does not read back\n", whole);
        std::abort();
    }
    return 0;
}

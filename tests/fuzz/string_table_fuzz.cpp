// The string table on any bytes: the table loads (or is refused with a warning) and every
// lookup answers, whatever the markup, its depth or the ids asked for.

#include <cstdint>
#include <string>

#include "platform/component_registry.hpp"
#include "platform/context.hpp"
#include "platform/delayed_calls.hpp"
#include "platform/sim/sim_host.hpp"
#include "platform/sim/temp_folder.hpp"
#include "platform/toolkit/widget_registry.hpp"
#include "platform/tweens.hpp"
#include "text/lang.hpp"

namespace {

struct Fixture {
    tobrel::sim::TempFolder data;
    tobrel::sim::TempFolder resources;
    tobrel::sim::SimHost host{data.path(), resources.path()};
    tobrel::ComponentRegistry components;
    tobrel::WidgetRegistry widgets;
    tobrel::Tweens tweens;
    tobrel::DelayedCalls delayedCalls{host.clock};
    tobrel::Context context{host.host(), components, widgets, tweens, delayedCalls};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    const std::string text(reinterpret_cast<const char*>(data), size);
    fixture.resources.write("Texts/Strings.xml", text);
    for (const char* language : {"English", "French"}) {
        fixture.host.system.setLanguage(language);
        tobrel::Lang lang(fixture.context);
        lang.awake();
        for (const char* id : {"ok", "freqlabel", "", "'", "a'] | //*[@name='"}) lang.getString(id);
        // An id taken from the input itself, so the fuzzer can reach entries it writes.
        const std::string tail = text.substr(text.size() / 2);
        lang.getString(tail.substr(0, tail.find('\0')));
        lang.getText("WelcomeFree");
    }
    fixture.host.log.clear();
    return 0;
}

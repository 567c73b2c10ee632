/*
 * Looks up each listed control's string id once at start and sets the result as its accessible
 * name; null widgets are skipped.
 */
#include "text/accessible_names.hpp"

#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/widget.hpp"
#include "text/lang.hpp"

namespace tobrel {

void AccessibleNames::start() {
    Lang* lang = Singleton<Lang>::instance(context());
    if (lang == nullptr) return;
    for (const auto& [widget, id] : names) {
        if (widget != nullptr) widget->setAccessibleName(lang->getString(id));
    }
}

}  // namespace tobrel

/*
 * Fetches the label's string again on every update, so a change of key or of the looked-up text
 * shows; without a label or Lang nothing changes.
 */
#include "text/gui_text_localize.hpp"

#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/text_case.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"

namespace tobrel {

void GUITextLocalize::update() {
    Lang* lang = Singleton<Lang>::instance(context());
    if (label == nullptr || lang == nullptr) return;
    const std::string text = lang->getString(localizeKey);
    label->setText(forceUpper ? toUpper(text) : text);
}

}  // namespace tobrel

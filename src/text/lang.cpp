#include "text/lang.hpp"

#include <pugixml.hpp>

#include "platform/context.hpp"
#include "platform/singleton.hpp"

namespace tobrel {

namespace {

// The whole text content of an element, nested elements included, without the markup.
// Walked in document order without recursion: a table may nest markup deeper than the stack.
void appendTextContent(const pugi::xml_node& element, std::string& out) {
    pugi::xml_node node = element.first_child();
    while (node && node != element) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            out += node.value();
        }
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Up to the first ancestor below `element` that has a next sibling.
        while (node != element && !node.next_sibling()) node = node.parent();
        if (node != element) node = node.next_sibling();
    }
}

}  // namespace

const char* supportedLanguageName(SupportedLanguage language) {
    return language == SupportedLanguage::French ? "French" : "English";
}

Lang::Lang(Context& context) : Component(context) {}

void Lang::awake() {
    Host& host = context().host;
    m_strings.clear();
    m_curLanguage = host.system.systemLanguage() == "French" ? SupportedLanguage::French : DEFAULT_LANGUAGE;
    const auto text = host.resources.loadText(STRINGS_RESOURCE);
    if (!text) {
        host.log.warning("Cannot load Strings.xml");
        return;
    }
    pugi::xml_document doc;
    if (const pugi::xml_parse_result parsed = doc.load_string(text->c_str()); !parsed) {
        // A damaged table shows the ids, like a missing one.
        host.log.warning(std::string("Cannot parse Strings.xml: ") + parsed.description());
        return;
    }
    // The language's entries are read once; of two entries with one id the first counts.
    const char* language = supportedLanguageName(m_curLanguage);
    for (const pugi::xml_node table : doc.child("languages").children(language)) {
        for (const pugi::xml_node entry : table.children("string")) {
            const pugi::xml_attribute name = entry.attribute("name");
            if (!name || m_strings.contains(name.value())) continue;
            std::string content;
            appendTextContent(entry, content);
            m_strings.emplace(name.value(), std::move(content));
        }
    }
}

void Lang::onDestroy() {
    Singleton<Lang>::forget(context());
}

std::string Lang::getString(const std::string& stringName) const {
    // Ids never hold an apostrophe (the table's rule), so such an id names no entry.
    if (stringName.find('\'') != std::string::npos) return stringName;
    const auto found = m_strings.find(stringName);
    return found != m_strings.end() ? found->second : stringName;
}

std::string Lang::getText(const std::string& textName) const {
    const std::string language = supportedLanguageName(m_curLanguage);
    const std::string path = "Texts/" + language + "/" + textName + language;
    auto text = context().host.resources.loadText(path);
    if (!text) {
        context().host.log.warning("Lang : missing text page " + path);
        return {};
    }
    return *text;
}

char Lang::decimalSeparator() const {
    return m_curLanguage == SupportedLanguage::French ? ',' : '.';
}

}  // namespace tobrel

#include "text/lang.hpp"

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
    m_stringsXmlDoc.reset();
    const auto text = host.resources.loadText(STRINGS_RESOURCE);
    if (!text) {
        host.log.warning("Cannot load Strings.xml");
    } else if (const pugi::xml_parse_result parsed = m_stringsXmlDoc.load_string(text->c_str()); !parsed) {
        // A damaged table shows the ids, like a missing one.
        host.log.warning(std::string("Cannot parse Strings.xml: ") + parsed.description());
        m_stringsXmlDoc.reset();
    }
    m_curLanguage = host.system.systemLanguage() == "French" ? SupportedLanguage::French : DEFAULT_LANGUAGE;
}

void Lang::onDestroy() {
    Singleton<Lang>::forget(context());
}

std::string Lang::getString(const std::string& stringName) const {
    // Ids never hold an apostrophe (the table's rule), so such an id names no entry.
    if (stringName.find('\'') != std::string::npos) return stringName;
    // The id travels as an XPath variable, never inside the query text, so no id can
    // change what the query selects.
    pugi::xpath_variable_set variables;
    variables.set("id", stringName.c_str());
    const std::string query =
        std::string("/languages/") + supportedLanguageName(m_curLanguage) + "/string[@name=$id]";
    const pugi::xpath_query compiled(query.c_str(), &variables);
    const pugi::xpath_node found = compiled.evaluate_node(m_stringsXmlDoc);
    if (!found) {
        return stringName;
    }
    std::string text;
    appendTextContent(found.node(), text);
    return text;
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

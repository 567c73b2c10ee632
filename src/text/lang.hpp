#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/component.hpp"

namespace tobrel {

enum class SupportedLanguage : std::int32_t { French = 0, English = 1 };

const char* supportedLanguageName(SupportedLanguage language);

// The string table and the text pages. The language is chosen once, when the instance
// comes into being, from the system language.
class Lang : public Component {
public:
    static constexpr const char* TYPE_NAME = "Lang";
    static constexpr SupportedLanguage DEFAULT_LANGUAGE = SupportedLanguage::English;
    static constexpr const char* STRINGS_RESOURCE = "Texts/Strings";

    explicit Lang(Context& context);

    void awake() override;
    void onDestroy() override;

    // The text of a string id; the id itself when the table lacks it.
    std::string getString(const std::string& stringName) const;
    // A whole text page; empty (and a warning) when the page is missing.
    std::string getText(const std::string& textName) const;

    SupportedLanguage currentLanguage() const { return m_curLanguage; }
    // The interface language's decimal separator for number texts.
    char decimalSeparator() const;

private:
    // The interface language's texts by string id.
    std::unordered_map<std::string, std::string> m_strings;
    SupportedLanguage m_curLanguage = DEFAULT_LANGUAGE;
};

}  // namespace tobrel

#pragma once

#include <span>
#include <string>
#include <variant>

#include "engine/user_settings.hpp"

namespace tobrel {

// A property's value: numbers, flags, texts; enumerations as their value names.
using SettingValue = std::variant<int, float, bool, std::string>;

// The persisted properties of UserSettings by name, in their declaration order:
// one table serves the settings file and every tool that reads properties by name.
struct SettingProperty {
    const char* name;
    SettingValue (*get)(const UserSettings&);
    // Stores a value through the property's setter; false when the value has the wrong kind
    // or names no value of the enumeration.
    bool (*set)(UserSettings&, const SettingValue&);
};

std::span<const SettingProperty> settingProperties();
// The name of a haptic kind, as the settings file writes it ("ImpactHeavy").
const char* hapticTypeName(HapticType type);
const SettingProperty* findSettingProperty(const std::string& name);

}  // namespace tobrel

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/component.hpp"

namespace tobrel {

class Widget;

// Gives controls their names for assistive technology, from string ids, in the
// interface language.
class AccessibleNames : public Component {
public:
    using Component::Component;

    std::vector<std::pair<Widget*, std::string>> names;

    void start() override;
};

}  // namespace tobrel

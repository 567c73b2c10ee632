#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/widget.hpp"

namespace tobrel::sim {

// Takes a frame's widget changes as a host with nothing to draw does.
class DiscardingSink : public WidgetSink {
public:
    void setBool(const std::string&, std::string_view, bool) override {}
    void setNumber(const std::string&, std::string_view, double) override {}
    void setText(const std::string&, std::string_view, std::string_view) override {}
    void setColor(const std::string&, std::string_view, Color) override {}
    void setTextList(const std::string&, std::string_view, const std::vector<std::string>&) override {}
    void fireTrigger(const std::string&, std::string_view) override {}
};

}  // namespace tobrel::sim

#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/widget.hpp"

namespace tobrel {

// A small line drawing: points in a box of WIDTH by HEIGHT units (x to the right, y up),
// handed to the host as one path ("M x y L x y ..." in a box whose y runs down, as SVG's).
// Set it only at a low rate: every change is a new drawing.
class Trace : public Widget {
public:
    static constexpr float WIDTH = 100.0f;
    static constexpr float HEIGHT = 30.0f;

    using Widget::Widget;
    // Nothing, or fewer than two points: an empty path.
    void setPoints(const std::vector<Vec2>& points);
    const std::string& path() const { return m_path; }

protected:
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    std::string m_path;
};

}  // namespace tobrel

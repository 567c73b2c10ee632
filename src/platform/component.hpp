#pragma once

#include <optional>
#include <string>

namespace tobrel {

struct Context;

// A screen component: named fields wired in the scene, and the lifecycle calls
// the scene makes in its fixed orders.
class Component {
public:
    explicit Component(Context& context) : m_context(context) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onBackground() {}
    virtual void onForeground() {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}
    // Whether the next update() may change anything even if nothing happens meanwhile (no
    // input, no control event): a host may skip frames while no updating component has work.
    // Components that run every frame say true unless they know better.
    virtual bool hasWork() const { return true; }
    // While it has no work but time counts for it (a running session): the clock time by
    // which it must have a frame though nothing happens. The frames before only count time
    // and move what it has handed to the host as motions: a host may skip them, then run
    // them unshown when it wakes.
    virtual std::optional<float> wakeTime() const { return std::nullopt; }

    // The name of the scene object the component sits on.
    const std::string& objectName() const { return m_objectName; }
    void setObjectName(std::string name) { m_objectName = std::move(name); }

protected:
    Context& context() const { return m_context; }

private:
    Context& m_context;
    std::string m_objectName;
};

}  // namespace tobrel

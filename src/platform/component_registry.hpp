#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/component.hpp"

namespace tobrel {

// The scene's components, in the order they were added; owns them.
class ComponentRegistry {
public:
    template <class T>
    T& add(std::unique_ptr<T> component, const std::string& objectName) {
        T& ref = *component;
        ref.setObjectName(objectName);
        m_components.push_back(std::move(component));
        return ref;
    }

    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> found;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& all() const { return m_components; }

    // Destroys every component, last added first.
    void clear();

    // State of the single-instance access rule, kept per scene.
    std::map<std::type_index, Component*>& singletonCache() { return m_singletonCache; }
    bool applicationIsQuitting() const { return m_quitting; }
    void setApplicationIsQuitting() { m_quitting = true; }

private:
    std::vector<std::unique_ptr<Component>> m_components;
    std::map<std::type_index, Component*> m_singletonCache;
    bool m_quitting = false;
};

}  // namespace tobrel

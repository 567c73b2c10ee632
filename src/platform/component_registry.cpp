/*
 * Empties the registry from the back, each component still listed during its onDestroy().
 */
#include "platform/component_registry.hpp"

namespace tobrel {

void ComponentRegistry::clear() {
    while (!m_components.empty()) {
        m_components.back()->onDestroy();
        m_components.pop_back();
    }
    m_singletonCache.clear();
}

}  // namespace tobrel

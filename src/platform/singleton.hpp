/*
 * Finds or creates the one T of a Context and remembers it in the registry's cache, keyed by type.
 * instance() tries the cache first, then a T already in the registry, and only then builds one.
 * The cache holds plain pointers, while a created object is handed to the registry as a
 * unique_ptr. A destroyed instance therefore has to call forget(), or the next instance() would
 * return a dangling pointer.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

#include "platform/context.hpp"

namespace tobrel {

// Access to a single-instance component (AppControl, Lang, Vibrator). T names itself
// with `static constexpr const char* TYPE_NAME` and is constructible from a Context.
template <class T>
class Singleton {
public:
    static T* instance(Context& context) {
        ComponentRegistry& registry = context.components;
        if (registry.applicationIsQuitting()) {
            context.host.log.warning(std::string("[Singleton] Instance '") + T::TYPE_NAME +
                                     "' already destroyed on application quit. Won't create again - "
                                     "returning null.");
            return nullptr;
        }
        // The mutex is a static inside the template, so each T has its own. It stays held through
        // T's constructor and awake(), so neither may call instance() for the same T.
        std::lock_guard<std::mutex> guard(lock());
        auto& cache = registry.singletonCache();
        const std::type_index key(typeid(T));
        if (auto it = cache.find(key); it != cache.end()) {
            return static_cast<T*>(it->second);
        }
        const auto found = registry.findAll<T>();
        if (found.size() > 1) {
            context.host.log.error(
                "[Singleton] Something went really wrong  - there should never be "
                "more than 1 singleton! Reopenning the scene might fix it.");
            cache[key] = found.front();
            return found.front();
        }
        if (found.empty()) {
            T& created =
                registry.add(std::make_unique<T>(context), std::string("(singleton) ") + T::TYPE_NAME);
            // Cached before awake(), so exists() is already true while awake() runs.
            cache[key] = &created;
            created.awake();
            return &created;
        }
        // A T that was added to the registry by other means is adopted as it is: awake() is not
        // called on it here.
        context.host.log.info("[Singleton] Using instance already created: " + found.front()->objectName());
        cache[key] = found.front();
        return found.front();
    }

    // Whether an instance is cached, without creating one.
    static bool exists(const Context& context) {
        return context.components.singletonCache().count(std::type_index(typeid(T))) != 0;
    }

    // Called by the instance when it is destroyed.
    static void forget(Context& context) {
        context.components.singletonCache().erase(std::type_index(typeid(T)));
    }

private:
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
};

}  // namespace tobrel

#pragma once

#include "engine/core/EngineSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// Systems that libraries offer to every app engine (physics, rendering, GUI). A library
/// registers its factory from a static initialiser; the app installs whatever it links, in
/// ascending order (physics 100, rendering 200, GUI 300).
class SystemRegistry {
public:
    using Factory = std::function<std::unique_ptr<EngineSystem>(Engine&)>;
    struct Entry {
        std::string name;
        int order;
        Factory factory;
    };

    static SystemRegistry& instance();
    /// Returns true, so that `static const bool r = SystemRegistry::instance().add(...)` reads well.
    bool add(std::string name, int order, Factory factory);
    /// Adds every registered system to `engine`, in order.
    void installAll(Engine& engine) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace engine

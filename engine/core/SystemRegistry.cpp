/*
 * Keeps a process-wide list of factories sorted by order, from which an engine gets its systems.
 */
#include "engine/core/SystemRegistry.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

SystemRegistry& SystemRegistry::instance() {
    // Built on first use, so static initialisers may register before main.
    static SystemRegistry registry;
    return registry;
}

bool SystemRegistry::add(std::string name, int order, Factory factory) {
    entries_.push_back({std::move(name), order, std::move(factory)});
    // Equal orders keep their registration sequence.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    return true;
}

void SystemRegistry::installAll(Engine& engine) const {
    for (const Entry& e : entries_)
        engine.addSystem(e.factory(engine));
}

} // namespace engine

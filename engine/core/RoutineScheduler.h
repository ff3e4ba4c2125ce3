#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Engine;

/// The engine's running routines, each owned by a behaviour and gone with it.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();

    RoutineId start(Behaviour& owner, const std::string& name, Routine routine);
    void stop(Behaviour& owner, const std::string& name);
    void stop(RoutineId id);
    void stopAll(Behaviour& owner);
    /// Resumes every routine whose wait is over (step 6 of a frame).
    void resumeDue();
    /// Frees stopped and finished routines.
    void sweep();
    size_t runningCount(const Behaviour* owner = nullptr) const;

private:
    struct Entry {
        RoutineId id;
        Behaviour* owner;
        std::shared_ptr<Object::Life> ownerLife;
        std::string name;
        Routine::Handle handle;
        bool stopped;
    };
    bool advance(Entry& e, bool first);

    Engine& engine_;
    std::vector<Entry> entries_;
    RoutineId lastId_ = 0;
    int depth_ = 0;
};

} // namespace engine

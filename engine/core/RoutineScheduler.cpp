/*
 * Keeps the running coroutines and drives them inside engine_.guarded. start() runs a routine up
 * to its first wait, and resumeDue() steps it from then on. Stopping only marks an entry; sweep()
 * destroys the coroutine afterwards, so a routine can stop itself while it is running.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        Routine::destroyChain(e.handle);
}

RoutineId RoutineScheduler::start(Behaviour& owner, const std::string& name, Routine routine) {
    Routine::Handle h = routine.release();
    // 0 means that nothing was started; real ids begin at 1.
    if (!h) return 0;
    h.promise().time = &engine_.time();
    h.promise().resetWait();
    const RoutineId id = ++lastId_;
    entries_.push_back(Entry{id, &owner, owner.life(), name, h, false});
    // The routine's first part runs now, as part of the caller's hook.
    Entry copy = entries_.back();
    // advance() gets a copy because the routine may start others, and push_back could then move
    // the entries. The entry is looked up again by id.
    if (!advance(copy, true)) {
        for (auto& e : entries_)
            if (e.id == id) e.stopped = true;
    }
    return id;
}

bool RoutineScheduler::advance(Entry& e, bool first) {
    bool running = false;
    engine_.guarded(*e.owner, ("routine '" + e.name + "'").c_str(), [&] {
        // step() would refuse here, because resetWait() has just recorded the current frame as the
        // suspend frame.
        if (first) {
            e.handle.resume();
            if (e.handle.promise().error) std::rethrow_exception(e.handle.promise().error);
            running = !e.handle.done();
        } else {
            running = Routine::step(e.handle);
        }
    });
    return running;
}

void RoutineScheduler::stop(Behaviour& owner, const std::string& name) {
    for (auto& e : entries_)
        if (e.owner == &owner && e.name == name) e.stopped = true;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.stopped = true;
}

void RoutineScheduler::stopAll(Behaviour& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) e.stopped = true;
}

void RoutineScheduler::resumeDue() {
    // Routines started during the walk have already run their first part and wait for the next
    // call.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].stopped) continue;
        // ownerLife is checked first: owner may point to freed memory once target is null.
        if (!entries_[i].ownerLife->target || !entries_[i].owner->alive()) {
            entries_[i].stopped = true;
            continue;
        }
        Entry copy = entries_[i];
        if (!advance(copy, false)) entries_[i].stopped = true;
    }
    sweep();
}

void RoutineScheduler::sweep() {
    std::erase_if(entries_, [](Entry& e) {
        if (!e.stopped) return false;
        Routine::destroyChain(e.handle);
        return true;
    });
}

size_t RoutineScheduler::runningCount(const Behaviour* owner) const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (!e.stopped && (!owner || e.owner == owner)) ++n;
    return n;
}

} // namespace engine

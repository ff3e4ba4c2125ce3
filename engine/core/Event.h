#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// A list of listeners called in the order they were added. Listeners may add or remove
/// listeners while the event is being raised; those changes apply from the next raise.
template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint32_t;

    /// Adds a listener; the id removes it again.
    Id add(Listener fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    /// Removes a listener; false when the id is not (or no longer) listening.
    bool remove(Id id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    void removeAll() { listeners_.clear(); }
    size_t count() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    /// Calls every listener with the arguments.
    void invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot)
            l.fn(args...);
    }
    void operator()(Args... args) const { invoke(args...); }

private:
    struct Entry {
        Id id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    Id lastId_ = 0;
};

} // namespace engine

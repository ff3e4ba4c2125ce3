#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>

namespace avatar {

class ZELData;

/// An event whose listeners receive the avatar's data. Avatars and their data share these
/// objects through pointers, so the data fires the very event an avatar was given.
class ZELDataEvent {
public:
    using Listener = std::function<void(ZELData&)>;
    using Id = engine::Event<ZELData&>::Id;

    ZELDataEvent() = default;
    /// A new event carrying over the listeners of `source`.
    explicit ZELDataEvent(const ZELDataEvent& source) = default;

    Id AddListener(Listener fn) { return event_.add(std::move(fn)); }
    bool RemoveListener(Id id) { return event_.remove(id); }
    void RemoveAllListeners() { event_.removeAll(); }
    size_t ListenerCount() const { return event_.count(); }
    void Invoke(ZELData& data) const { event_.invoke(data); }

private:
    engine::Event<ZELData&> event_;
};

using ZELDataEventPtr = std::shared_ptr<ZELDataEvent>;

} // namespace avatar

/*
 * Passes each message to the sinks in the order they were added and, while keepEntries is set,
 * stores it for the count methods to search.
 */
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void Log::write(LogLevel level, const std::string& message) {
    LogEntry entry{level, message};
    for (auto& sink : sinks_)
        sink(entry);
    // Has to follow the sinks, because the move takes the message out of entry.
    if (keepEntries) entries_.push_back(std::move(entry));
}

// Sees only stored lines, so messages written while keepEntries was off are not counted.
int Log::count(const std::string& message) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.message == message; }));
}

int Log::countContaining(const std::string& part) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.message.find(part) != std::string::npos;
    }));
}

int Log::countLevel(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    default:
        return "error";
    }
}

} // namespace engine

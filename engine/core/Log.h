#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

/// The debug log: every line is kept (tests read them) and passed to the sinks.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    void info(const std::string& message) { write(LogLevel::Info, message); }
    void warning(const std::string& message) { write(LogLevel::Warning, message); }
    void error(const std::string& message) { write(LogLevel::Error, message); }
    /// Lines that only a development build writes.
    void devInfo(const std::string& message) {
        if (developmentBuild) info(message);
    }
    void devWarning(const std::string& message) {
        if (developmentBuild) warning(message);
    }
    void write(LogLevel level, const std::string& message);

    const std::vector<LogEntry>& entries() const { return entries_; }
    /// How many lines equal `message` exactly.
    int count(const std::string& message) const;
    /// How many lines contain `part`.
    int countContaining(const std::string& part) const;
    int countLevel(LogLevel level) const;
    void clear() { entries_.clear(); }
    void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    /// Whether lines are kept in memory; off for long runs that only stream to a sink.
    bool keepEntries = true;
    /// Development builds write the extra diagnostics that shipped builds leave out.
    bool developmentBuild = false;

    static const char* levelName(LogLevel level);

private:
    std::vector<LogEntry> entries_;
    std::vector<Sink> sinks_;
};

} // namespace engine

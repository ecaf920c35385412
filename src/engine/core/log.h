#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log. Lines go to stderr in the app (unless muted) and to every
// capture that is alive, which is how tests assert the game's log texts.
class Log {
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Printing to stderr; on by default, tests may turn it off.
    static void SetPrintEnabled(bool enabled);
    static void SetMinimumPrintLevel(LogLevel level);

    // Every line written, in order, since the start of the run (bounded).
    static const std::vector<LogEntry>& History();
    static void ClearHistory();
};

// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;  // any line containing text
    int Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries_;
};

}  // namespace engine

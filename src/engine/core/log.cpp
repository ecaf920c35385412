/*
 * Sends each line to three places: stderr when printing is on and the level is high enough, a
 * bounded history, and the captures alive at that moment. The four level methods go through Write,
 * and the print settings affect only stderr, so history and captures also get lines that were
 * never printed.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    bool print = true;
    LogLevel minPrint = LogLevel::Info;
    std::vector<LogEntry> history;
    std::vector<LogCapture*> captures;
};

// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

constexpr size_t kHistoryLimit = 20000;

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.print && level >= s.minPrint) {
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    // The 10000 oldest entries go in one erase, which spares shifting the vector on each further
    // line.
    if (s.history.size() >= kHistoryLimit) {
        s.history.erase(s.history.begin(), s.history.begin() + kHistoryLimit / 2);
    }
    s.history.push_back({level, std::string(text)});
    for (auto* c : s.captures) c->entries_.push_back({level, std::string(text)});
}

void Log::SetPrintEnabled(bool enabled) { State().print = enabled; }
void Log::SetMinimumPrintLevel(LogLevel level) { State().minPrint = level; }
const std::vector<LogEntry>& Log::History() { return State().history; }
void Log::ClearHistory() { State().history.clear(); }

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& c = State().captures;
    // Unregistering here keeps Write from following a pointer to a dead capture.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    // Counts lines, not occurrences: a line holding the text twice adds one.
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.text.find(text) != std::string::npos;
    }));
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/result.h"

namespace engine {

// Atomic file writes (Files::WriteAtomic: temporary file, flush, rename) on a
// worker thread, so a frame never waits for the disk. Writes of one file keep
// their order, and a newer text for a file replaces one still waiting. Reads
// through Files (Exists, ReadAllBytes, ReadAllText) wait for a pending write of
// the same file first, so what was queued is what is read; so do writes and
// deletes through Files, so they land after it. A failed write is
// logged on the main thread as `failurePrefix` followed by the reason.
class FileWriter {
public:
    // Makes a file's text where encoding it is too slow for a frame (a PNG): on
    // the writer thread just before the write, or on a reader's thread when
    // PendingText asks first. It may run more than once, on either thread, so it
    // must read only what it captured.
    using Maker = std::function<std::string()>;
    // Runs on the main thread once the write is done (or failed, or was replaced
    // by a newer text for the path, which then decides) with its status; such a
    // write logs no failure itself, the caller says what went wrong.
    using Done = std::function<void(const Status&)>;

    static void WriteAtomicLater(const std::string& path, std::string text, std::string failurePrefix = {});
    static void WriteAtomicLater(const std::string& path, Maker make, std::string failurePrefix = {});
    static void WriteAtomicLater(const std::string& path, std::string text, Done done);
    // The text `path` will hold once its queued write lands, when one is queued
    // or under way; nullopt when none is, so the file itself is current. Never
    // waits for the disk or the writer: read a file being saved with this first.
    static std::optional<std::string> PendingText(const std::string& path);
    // Blocks until nothing is queued or being written for `path`.
    static void WaitFor(const std::string& path);
    // Blocks until every queued write is on disk; the first failure since the last
    // Flush, if any. Quitting calls it so the last save is never lost.
    static Status Flush();
    static std::size_t Pending();
    // Main thread: logs the failures that arrived and runs the Done callbacks of
    // finished writes (runs from a frame hook while writes are pending).
    static void ReportFailures();
};

}  // namespace engine

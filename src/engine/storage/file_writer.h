#pragma once
#include <cstddef>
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
    static void WriteAtomicLater(const std::string& path, std::string text, std::string failurePrefix = {});
    // Blocks until nothing is queued or being written for `path`.
    static void WaitFor(const std::string& path);
    // Blocks until every queued write is on disk; the first failure since the last
    // Flush, if any. Quitting calls it so the last save is never lost.
    static Status Flush();
    static std::size_t Pending();
    // Main thread: logs the failures that arrived (runs from a frame hook while
    // writes are pending).
    static void ReportFailures();
};

}  // namespace engine

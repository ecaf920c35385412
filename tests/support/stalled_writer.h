#pragma once
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "engine/storage/file_writer.h"

// Holds the file writer's thread inside a write of its own (to `path`) until
// released, so every write queued after it stays pending: what a slow disk
// does to a phone. Code that waits for the writer would hang the test; a
// watchdog lets go after `patience` and says so (releasedByWatchdog()).
class StalledWriter {
public:
    explicit StalledWriter(const std::string& path, std::chrono::seconds patience = std::chrono::seconds(20)) {
        std::shared_future<void> release = release_.get_future().share();
        auto started = std::make_shared<std::promise<void>>();
        std::future<void> running = started->get_future();
        engine::FileWriter::WriteAtomicLater(path, [release, started]() mutable {
            if (started) started->set_value();
            started.reset();
            release.wait();
            return std::string("stall");
        });
        stalled_ = running.wait_for(patience) == std::future_status::ready;
        watchdog_ = std::thread([this, patience] {
            std::unique_lock lock(mutex_);
            if (!wake_.wait_for(lock, patience, [this] { return released_; })) byWatchdog_ = true;
            lock.unlock();
            Release();
        });
    }
    ~StalledWriter() {
        Release();
        watchdog_.join();
    }
    StalledWriter(const StalledWriter&) = delete;
    StalledWriter& operator=(const StalledWriter&) = delete;

    // False when the writer never reached the stalling write.
    bool stalled() const { return stalled_; }
    void Release() {
        std::lock_guard lock(mutex_);
        if (!released_) {
            released_ = true;
            release_.set_value();
        }
        wake_.notify_all();
    }
    bool releasedByWatchdog() {
        std::lock_guard lock(mutex_);
        return byWatchdog_;
    }

private:
    std::promise<void> release_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false, byWatchdog_ = false, stalled_ = false;
    std::thread watchdog_;
};

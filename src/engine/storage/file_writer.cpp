/*
 * Runs queued file writes on a single worker thread, one at a time from the front of the queue.
 * Submit starts the thread with the first job. The mutex guards the queue, the path being written
 * and the failures, and the worker releases it only around the disk write. One condition variable
 * wakes the worker for work or shutdown, the other wakes callers waiting for a job to end.
 * Failures are collected by the worker and logged later from a frame hook.
 */
#include "engine/storage/file_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace engine {
namespace {

struct Job {
    std::string path, text, failurePrefix;
};

class Writer {
public:
    ~Writer() {
        {
            std::unique_lock lock(mutex_);
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep.
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();  // drains the queue first
    }

    void Submit(Job job) {
        {
            std::lock_guard lock(mutex_);
            bool replaced = false;
            // A waiting path appears once in the queue and keeps its place: with a and b waiting,
            // a new a gives new a, then b. A job the worker has already taken is no longer in the
            // queue, so newer text for it is appended and written afterwards.
            for (auto& waiting : queue_)
                if (waiting.path == job.path) {
                    waiting = std::move(job);  // the newer text wins; the older never reaches the disk
                    replaced = true;
                    break;
                }
            if (!replaced) queue_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
        // The previous hook is removed first, so many submits do not pile up hooks.
        FrameHooks::Remove(hook_);
        hook_ = FrameHooks::Add([] { FileWriter::ReportFailures(); });
    }

    void WaitFor(const std::string& path) {
        std::unique_lock lock(mutex_);
        // The worker's own WriteAtomic call waits for its path too. writing_ holds that path at
        // the time, so without this return the thread would wait for itself forever.
        if (thread_.joinable() && std::this_thread::get_id() == thread_.get_id()) return;  // the write itself
        done_.wait(lock, [&] { return writing_ != path && !Queued(path); });
    }

    Status Flush() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return queue_.empty() && writing_.empty(); });
        // Kept apart from failures_, so a failure the frame hook has already logged is still
        // returned here.
        Status first = firstFailure_;
        firstFailure_ = Status::Ok();
        return first;
    }

    std::size_t Pending() {
        std::lock_guard lock(mutex_);
        return queue_.size() + (writing_.empty() ? 0 : 1);
    }

    std::vector<std::string> TakeFailures() {
        std::lock_guard lock(mutex_);
        // The hook goes only when the writer is idle; while a job runs it must stay, because that
        // job may still fail and need reporting.
        if (queue_.empty() && writing_.empty() && hook_ != 0) {
            FrameHooks::Remove(hook_);
            hook_ = 0;
        }
        return std::exchange(failures_, {});
    }

private:
    bool Queued(const std::string& path) const {
        for (const auto& j : queue_)
            if (j.path == path) return true;
        return false;
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to write
            Job job = std::move(queue_.front());
            queue_.pop_front();
            // Set in the same locked section as the pop. Otherwise a job would for a moment be
            // neither queued nor being written, and WaitFor could return too early.
            writing_ = job.path;
            lock.unlock();
            const Status st = Files::WriteAtomic(job.path, job.text);
            lock.lock();
            writing_.clear();
            if (!st) {
                failures_.push_back(job.failurePrefix + st.error());
                if (firstFailure_.ok()) firstFailure_ = st;
            }
            // Comes after the failure is stored, so a woken Flush sees it. Waiters may be waiting
            // for different paths, so all are woken.
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> queue_;
    std::string writing_;  // the path being written, empty when idle
    std::vector<std::string> failures_;
    Status firstFailure_ = Status::Ok();
    bool stop_ = false;
    std::thread thread_;
    FrameHooks::Id hook_ = 0;
};

// Destroyed at program exit, where the destructor lets the worker finish the remaining jobs.
Writer& TheWriter() {
    static Writer writer;
    return writer;
}

}  // namespace

void FileWriter::WriteAtomicLater(const std::string& path, std::string text, std::string failurePrefix) {
    TheWriter().Submit({path, std::move(text), std::move(failurePrefix)});
}

void FileWriter::WaitFor(const std::string& path) { TheWriter().WaitFor(path); }
Status FileWriter::Flush() { return TheWriter().Flush(); }
std::size_t FileWriter::Pending() { return TheWriter().Pending(); }

void FileWriter::ReportFailures() {
    for (const auto& f : TheWriter().TakeFailures()) Log::Error(f);
}

}  // namespace engine

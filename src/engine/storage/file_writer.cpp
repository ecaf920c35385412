#include "engine/storage/file_writer.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace engine {
namespace {

// What a write puts on disk: a text, or the maker of one. Shared, so a reader
// can take it while the writer thread holds the job. A made text is kept, so
// whichever of the writer and a reader comes second takes it as it is; one
// that comes while the other is still making it makes its own rather than wait.
class Content {
public:
    explicit Content(std::string text) : text_(std::move(text)), made_(true) {}
    explicit Content(FileWriter::Maker make) : make_(std::move(make)) {}

    std::string Text() const {
        {
            std::lock_guard lock(mutex_);
            if (made_) return text_;
        }
        std::string text = make_();
        std::lock_guard lock(mutex_);
        if (!made_) {
            text_ = text;
            made_ = true;
        }
        return text;
    }

private:
    const FileWriter::Maker make_;
    mutable std::mutex mutex_;
    mutable std::string text_;
    mutable bool made_ = false;
};

struct Job {
    std::string path;
    std::shared_ptr<const Content> content;
    std::string failurePrefix;
    std::vector<FileWriter::Done> done;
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
            for (auto& waiting : queue_)
                if (waiting.path == job.path) {
                    // The newer text wins; the older never reaches the disk, and
                    // whoever waits for it learns how the newer one went.
                    for (auto& d : job.done) waiting.done.push_back(std::move(d));
                    job.done = std::move(waiting.done);
                    waiting = std::move(job);
                    replaced = true;
                    break;
                }
            if (!replaced) queue_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
        FrameHooks::Remove(hook_);
        hook_ = FrameHooks::Add([] { FileWriter::ReportFailures(); });
    }

    std::shared_ptr<const Content> Newest(const std::string& path) {
        std::lock_guard lock(mutex_);
        for (const auto& j : queue_)
            if (j.path == path) return j.content;  // at most one waits per path
        return writing_ == path ? writingContent_ : nullptr;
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

    struct Finished {
        std::vector<std::string> failures;
        std::vector<std::pair<FileWriter::Done, Status>> done;
    };
    Finished TakeFinished() {
        std::lock_guard lock(mutex_);
        if (queue_.empty() && writing_.empty() && hook_ != 0) {
            FrameHooks::Remove(hook_);
            hook_ = 0;
        }
        return {std::exchange(failures_, {}), std::exchange(done_calls_, {})};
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
            writing_ = job.path;
            writingContent_ = job.content;
            lock.unlock();
            const Status st = Files::WriteAtomic(job.path, job.content->Text());
            lock.lock();
            writing_.clear();
            writingContent_ = nullptr;
            if (!st) {
                if (job.done.empty()) failures_.push_back(job.failurePrefix + st.error());
                if (firstFailure_.ok()) firstFailure_ = st;
            }
            for (auto& d : job.done) done_calls_.emplace_back(std::move(d), st);
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> queue_;
    std::string writing_;  // the path being written, empty when idle
    std::shared_ptr<const Content> writingContent_;
    std::vector<std::string> failures_;
    std::vector<std::pair<FileWriter::Done, Status>> done_calls_;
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
    TheWriter().Submit({path, std::make_shared<const Content>(std::move(text)), std::move(failurePrefix), {}});
}

void FileWriter::WriteAtomicLater(const std::string& path, Maker make, std::string failurePrefix) {
    TheWriter().Submit({path, std::make_shared<const Content>(std::move(make)), std::move(failurePrefix), {}});
}

void FileWriter::WriteAtomicLater(const std::string& path, std::string text, Done done) {
    std::vector<Done> waiting;
    if (done) waiting.push_back(std::move(done));
    TheWriter().Submit({path, std::make_shared<const Content>(std::move(text)), {}, std::move(waiting)});
}

std::optional<std::string> FileWriter::PendingText(const std::string& path) {
    // Taken under the lock, made outside it: a maker never holds up the writer.
    if (auto content = TheWriter().Newest(path)) return content->Text();
    return std::nullopt;
}

void FileWriter::WaitFor(const std::string& path) { TheWriter().WaitFor(path); }
Status FileWriter::Flush() { return TheWriter().Flush(); }
std::size_t FileWriter::Pending() { return TheWriter().Pending(); }

void FileWriter::ReportFailures() {
    Writer::Finished finished = TheWriter().TakeFinished();
    for (const auto& f : finished.failures) Log::Error(f);
    for (auto& [done, status] : finished.done) done(status);
}

}  // namespace engine

/*
 * Turns asset paths into decoded objects, either at once or through a small pool of worker
 * threads. Both routes check the path, look up the type's decoder, try a cache of weak references,
 * then search the root folders and decode the bytes. Async loads travel as jobs: a worker finds,
 * reads and sometimes decodes the file, and PollAsync finishes the job in a frame hook and calls
 * its callback. The type registry and the job queues are guarded by mutexes. The cache and roots
 * have no lock, so workers use a copy of the roots and leave the cache to the polling thread.
 */
#include "engine/assets/resources.h"
#include "engine/core/engine_loop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/assets/asset_file.h"
#include "engine/assets/builtin_types.h"
#include "engine/core/application.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/platform/asset_fetch.h"
#include "engine/platform/threads.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---- type registry ----------------------------------------------------------

struct Registry {
    std::mutex mutex;
    // Entries are shared and const, so a job or load that already fetched a type keeps its decoder
    // alive when the type is registered again.
    std::unordered_map<std::type_index, std::shared_ptr<const detail::AssetType>> types;

    Registry() {
        for (auto& t : BuiltinAssetTypes()) Insert(std::move(t));
    }
    void Insert(detail::AssetType t) {
        // Stored in the form Resolve compares against: ".JSON" becomes "json".
        for (auto& e : t.extensions) {
            e = Lower(e);
            if (!e.empty() && e.front() == '.') e.erase(0, 1);
        }
        // The key is copied out first because t is moved from on the next line.
        auto key = t.type;
        types[key] = std::make_shared<const detail::AssetType>(std::move(t));
    }
};

Registry& Types() {
    static Registry registry;
    return registry;
}

// ---- roots and cache --------------------------------------------------------

std::vector<std::string> DefaultRoots() {
    std::vector<std::string> roots;
    const AppIdentity& app = Application::Identity();
    const char* env = app.assetRootsVariable.empty() ? nullptr : std::getenv(app.assetRootsVariable.c_str());
    // A variable that is set but empty counts as unset and falls through to the identity's roots.
    if (env && *env) {
        std::string all = env;
        size_t start = 0;
        // Splits at colons and skips empty pieces, so "a::b" gives "a" and "b". The last piece
        // sets end to the size, which makes start size + 1 and ends the loop.
        while (start <= all.size()) {
            size_t end = all.find(':', start);
            if (end == std::string::npos) end = all.size();
            if (end > start) roots.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return roots;
    }
    return app.assetRoots;
}

struct Store {
    std::vector<std::string> roots = DefaultRoots();
    std::map<std::pair<std::type_index, std::string>, std::weak_ptr<void>> cache;
    // Cache size that triggers the next sweep of expired entries.
    size_t pruneAt = 64;

    std::shared_ptr<void> Cached(std::type_index type, const std::string& path) {
        auto it = cache.find({type, path});
        if (it == cache.end()) return nullptr;
        // An entry whose asset has died locks to nullptr, which callers treat like a missing
        // entry.
        return it->second.lock();
    }
    void Remember(std::type_index type, const std::string& path, const std::shared_ptr<void>& asset) {
        cache[{type, path}] = asset;
        if (cache.size() >= pruneAt) {
            std::erase_if(cache, [](const auto& kv) { return kv.second.expired(); });
            // Doubling what survived keeps sweeps rare as the cache grows: 50 live entries out of
            // 64 put the next sweep at 100, while 10 live ones leave it at 64.
            pruneAt = std::max<size_t>(64, cache.size() * 2);
        }
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

// Roots are the outer loop, so an earlier root wins with whichever extension it has, even if a
// later root holds the preferred one. Touches no store state, which lets workers call it with
// their own copy of the roots.
std::optional<std::string> Resolve(const std::vector<std::string>& roots, const std::string& path,
                                   const std::vector<std::string>& extensions) {
    namespace fs = std::filesystem;
    // With an error code, is_regular_file reports a missing or unreadable path as false instead of
    // throwing.
    std::error_code ec;
    for (const auto& root : roots) {
        for (const auto& ext : extensions) {
            fs::path candidate = fs::path(root) / (path + "." + ext);
            if (fs::is_regular_file(candidate, ec) || platform::FetchAssetFile(candidate.string()))
                return candidate.string();
        }
    }
    // A path that already carries one of the extensions is accepted as it is.
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // The dot must come after the last slash, or it belongs to a folder name: "maps/eu.json" (dot
    // 7, slash 4) qualifies, "v1.2/name" does not.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        const std::string ext = Lower(path.substr(dot + 1));
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
            for (const auto& root : roots) {
                fs::path candidate = fs::path(root) / path;
                if (fs::is_regular_file(candidate, ec) || platform::FetchAssetFile(candidate.string()))
                    return candidate.string();
            }
        }
    }
    return std::nullopt;
}

// Turns each way a decoder can fail, a null result or a throw, into nullptr plus a message in
// error. It does not log, so it can run on a worker.
std::shared_ptr<void> Decode(const detail::AssetType& type, const std::vector<unsigned char>& bytes,
                             const std::string& file, std::string& error) {
    try {
        auto asset = type.decode(bytes, file);
        if (!asset) error = "could not decode " + file;
        return asset;
    } catch (const std::exception& e) {
        error = "decoding " + file + " failed: " + e.what();
    } catch (...) {
        error = "decoding " + file + " failed";
    }
    return nullptr;
}

// ---- async loads --------------------------------------------------------------

struct Job {
    // Stays null when the path was refused or the type is unknown; PollAsync then completes the
    // job with nullptr.
    std::shared_ptr<const detail::AssetType> type;
    std::string path;  // the asset path as asked for
    // A snapshot taken at submit time, since workers must not read the store.
    std::vector<std::string> roots;
    std::function<void(std::shared_ptr<void>)> done;
    // Filled by the worker.
    std::string file;
    std::vector<unsigned char> bytes;
    // False with an empty error means no such file; false with an error means the read failed or
    // threw.
    bool found = false;
    std::shared_ptr<void> asset;  // decoded on the worker (AnyThread types) or already cached
    // Also true when a worker's decode failed, so that the polling thread does not decode the same
    // bytes again.
    bool decoded = false;
    std::string error;
};

// Owns the worker threads and the two queues. A job belongs to one side at a time and changes
// hands under the mutex, so its own fields need no lock.
class Loader {
public:
    Loader() {
        // At least one worker even if the platform reports none, otherwise queued jobs would never
        // finish.
        const unsigned n = std::clamp(platform::BackgroundThreads(), 1u, 4u);
        for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Run(); });
    }
    // Workers finish the job they are on and leave the queued ones; joining comes before the mutex
    // and queues are destroyed.
    ~Loader() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& w : workers_) w.join();
    }

    // Jobs that need no worker (cached or refused) go straight to the finished queue, so their
    // callbacks also wait for a poll and never run inside the load call.
    void Submit(std::shared_ptr<Job> job, bool needsWorker) {
        {
            std::lock_guard lock(mutex_);
            ++pending_;
            if (needsWorker) {
                ++working_;
                queue_.push_back(std::move(job));
            } else {
                finished_.push_back(std::move(job));
            }
        }
        if (needsWorker) wake_.notify_one();
        // Re-added on every submit: a FrameHooks::Clear() elsewhere must not strand loads.
        FrameHooks::Remove(hook_);
        hook_ = FrameHooks::Add([] { Resources::PollAsync(); });
    }

    std::deque<std::shared_ptr<Job>> TakeFinished() {
        std::lock_guard lock(mutex_);
        std::deque<std::shared_ptr<Job>> out;
        // Swapping the queue out lets callbacks run without the lock; a load they start lands in
        // the fresh queue for a later poll.
        out.swap(finished_);
        pending_ -= out.size();
        return out;
    }

    // Jobs a poll ran out of time for go back to the front, in order.
    void PutBack(std::deque<std::shared_ptr<Job>>& jobs, size_t from) {
        std::lock_guard lock(mutex_);
        // Walks backwards because each push goes to the front: with five jobs and from = 2, it
        // pushes 4, 3, 2 and the queue starts 2, 3, 4. The count taken off by TakeFinished is
        // restored for those three.
        for (size_t i = jobs.size(); i > from; --i) finished_.push_front(std::move(jobs[i - 1]));
        pending_ += jobs.size() - from;
    }

    void Idle() {
        std::lock_guard lock(mutex_);
        // Callbacks may have submitted new loads during the poll, so the hook goes only when
        // nothing is pending.
        if (pending_ == 0 && hook_ != 0) {
            FrameHooks::Remove(hook_);
            hook_ = 0;
        }
    }

    size_t Pending() {
        std::lock_guard lock(mutex_);
        return pending_;
    }

    size_t Working() {
        std::lock_guard lock(mutex_);
        return working_;
    }

    void WaitForWorkers() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return working_ == 0; });
    }

private:
    void Run() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs without the lock, so submits, polls and other workers carry on during file
            // reads.
            Work(*job);
            {
                std::lock_guard lock(mutex_);
                // Queued and counted down under one lock: whoever sees working_ reach 0 also finds
                // the job in finished_.
                finished_.push_back(std::move(job));
                --working_;
            }
            idle_.notify_all();
            EngineLoop::Wake();  // the next frame collects it without waiting out its pace
        }
    }

    // Exceptions are caught here because one leaving a thread's function would terminate the
    // program.
    static void Work(Job& job) {
        try {
            auto file = Resolve(job.roots, job.path, job.type->extensions);
            if (!file) return;
            job.file = *file;
            auto bytes = ReadAssetFile(job.file);
            if (!bytes) {
                job.error = "could not read " + job.file;
                return;
            }
            job.bytes = std::move(*bytes);
            job.found = true;
            if (job.type->decodeThread == DecodeThread::AnyThread) {
                job.asset = Decode(*job.type, job.bytes, job.file, job.error);
                job.decoded = true;
            }
        } catch (const std::exception& e) {
            job.error = std::string("loading failed: ") + e.what();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::deque<std::shared_ptr<Job>> finished_;
    // Jobs submitted and not yet taken by a poll, including the finished ones.
    size_t pending_ = 0;
    // Jobs queued for or running on a worker, a subset of pending_.
    size_t working_ = 0;
    bool stop_ = false;
    FrameHooks::Id hook_ = 0;
    std::vector<std::thread> workers_;
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

bool CheckPath(const std::string& path) {
    if (Resources::IsSafePath(path)) return true;
    Log::Warning("Resources: refused asset path \"" + path + "\" (must be relative, without \"..\")");
    return false;
}

std::shared_ptr<const detail::AssetType> TypeOrWarn(std::type_index type, const std::string& path) {
    auto t = detail::FindAssetType(type);
    if (!t) Log::Warning(std::string("Resources: no asset type registered for ") + type.name() + " (" + path + ")");
    return t;
}

}  // namespace

namespace detail {

void RegisterAssetType(AssetType type) {
    auto& r = Types();
    std::lock_guard lock(r.mutex);
    r.Insert(std::move(type));
}

std::shared_ptr<const AssetType> FindAssetType(std::type_index type) {
    auto& r = Types();
    std::lock_guard lock(r.mutex);
    auto it = r.types.find(type);
    return it == r.types.end() ? nullptr : it->second;
}

// The cache key is the path as asked for, so "eu" and "eu.json" are cached apart even when they
// resolve to one file. Failures are not remembered, and the next call tries the disk again.
std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path) {
    try {
        if (!CheckPath(path)) return nullptr;
        auto t = TypeOrWarn(type, path);
        if (!t) return nullptr;
        auto& store = TheStore();
        if (auto cached = store.Cached(type, path)) return cached;
        auto file = Resolve(store.roots, path, t->extensions);
        if (!file) {
            Log::Debug("Resources: no asset at " + path);
            return nullptr;
        }
        auto bytes = ReadAssetFile(*file);
        if (!bytes) {
            Log::Warning("Resources: could not read " + *file);
            return nullptr;
        }
        std::string error;
        auto asset = Decode(*t, *bytes, *file, error);
        if (!asset) {
            Log::Warning("Resources: " + error);
            return nullptr;
        }
        store.Remember(type, path, asset);
        return asset;
    } catch (const std::exception& e) {
        Log::Error("Resources: loading " + path + " failed: " + e.what());
        return nullptr;
    }
}

// Refused paths, unknown types and cache hits are submitted too, so the callback gets its answer
// by the same route in every case.
void LoadAsyncErased(std::type_index type, const std::string& path, std::function<void(std::shared_ptr<void>)> done) {
    auto job = std::make_shared<Job>();
    job->path = path;
    job->done = std::move(done);
    bool needsWorker = false;
    if (CheckPath(path)) {
        job->type = TypeOrWarn(type, path);
        if (job->type) {
            // The job's strong reference keeps a cached asset alive until the poll, even if its
            // last outside holder lets go meanwhile.
            job->asset = TheStore().Cached(type, path);
            job->decoded = job->found = job->asset != nullptr;
            needsWorker = !job->asset;
            job->roots = TheStore().roots;
        }
    }
    TheLoader().Submit(std::move(job), needsWorker);
}

}  // namespace detail

void Resources::PollAsync() {
    // Decoding on the main thread stops after a few milliseconds per frame; the rest
    // waits for the next frames, so a burst of loads never freezes a frame.
    constexpr auto kMainThreadBudget = std::chrono::milliseconds(4);
    const auto start = std::chrono::steady_clock::now();
    auto finished = TheLoader().TakeFinished();
    if (!finished.empty() || TheLoader().Pending() > 0) EngineLoop::KeepAwake();
    for (size_t i = 0; i < finished.size(); ++i) {
        auto& job = finished[i];
        // The first job is exempt, so each poll makes progress even if one decode takes longer
        // than the budget. Jobs that need no decoding pass regardless of time; the first one that
        // does after the limit goes back with everything behind it.
        if (i > 0 && !job->decoded && job->found && std::chrono::steady_clock::now() - start >= kMainThreadBudget) {
            TheLoader().PutBack(finished, i);
            break;
        }
        std::shared_ptr<void> asset;
        if (job->type && job->found) {
            auto& store = TheStore();
            // A sync load of the same asset may have finished first: keep one object.
            asset = store.Cached(job->type->type, job->path);
            if (!asset) {
                if (job->decoded) {
                    asset = job->asset;
                } else {
                    asset = Decode(*job->type, job->bytes, job->file, job->error);
                }
                if (asset) store.Remember(job->type->type, job->path, asset);
            }
        }
        if (!job->error.empty()) Log::Warning("Resources: " + job->error);
        if (job->type && !job->found && job->error.empty()) Log::Debug("Resources: no asset at " + job->path);
        if (job->done) {
            try {
                // The asset is null after any failure, and the callback still runs.
                job->done(std::move(asset));
            } catch (const std::exception& e) {
                Log::Error(std::string("Resources: async completion threw: ") + e.what());
            }
        }
    }
    TheLoader().Idle();
}

size_t Resources::PendingAsync() { return TheLoader().Pending(); }
size_t Resources::InFlightAsync() { return TheLoader().Working(); }
void Resources::WaitForWorkers() { TheLoader().WaitForWorkers(); }

void Resources::WaitForAsync() {
    // Loops because a poll can put jobs back when its budget runs out, and callbacks can start
    // further loads.
    while (TheLoader().Pending() > 0) {
        TheLoader().WaitForWorkers();
        PollAsync();
    }
}

std::optional<std::string> Resources::ResolvePath(const std::string& path, const std::vector<std::string>& extensions) {
    if (!CheckPath(path)) return std::nullopt;
    std::vector<std::string> exts;
    for (auto e : extensions) {
        e = Lower(e);
        if (!e.empty() && e.front() == '.') e.erase(0, 1);
        exts.push_back(e);
    }
    return Resolve(TheStore().roots, path, exts);
}

// Checks segment by segment, so "a..b" passes while "a/../b" is refused. Empty segments cover
// "a//b" and a trailing slash: for "a/" the last round starts at the end and sees an empty piece.
bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view seg(path.data() + start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

void Resources::SetRoots(std::vector<std::string> roots) {
    TheStore().roots = std::move(roots);
    // Cache keys do not include the root, so old entries would otherwise hide files under the new
    // roots.
    TheStore().cache.clear();
}

void Resources::ResetRoots() { SetRoots(DefaultRoots()); }

std::vector<std::string> Resources::Roots() { return TheStore().roots; }

// An asset still held elsewhere is forgotten as well, so loading it again makes a second object.
void Resources::ClearCache() { TheStore().cache.clear(); }

}  // namespace engine

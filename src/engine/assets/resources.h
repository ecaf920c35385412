#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/async_op.h"

namespace engine {

// Where a registered type's decoder may run for LoadAsync.
//  MainThread: the file is read on a worker, decoding happens on the main thread
//              (safe for decoders that touch SDL video or other main-thread state).
//  AnyThread:  the decoder is pure (bytes in, object out) and runs on the worker too.
enum class DecodeThread { MainThread, AnyThread };

namespace detail {
using ErasedDecoder =
    std::function<std::shared_ptr<void>(const std::vector<unsigned char>& bytes, const std::string& path)>;

struct AssetType {
    std::type_index type = typeid(void);
    std::string typeName;
    std::vector<std::string> extensions;  // without the dot, lower case
    ErasedDecoder decode;
    DecodeThread decodeThread = DecodeThread::MainThread;
};

void RegisterAssetType(AssetType type);
// nullptr when the type was never registered. The pointer stays valid until the
// same type is registered again.
std::shared_ptr<const AssetType> FindAssetType(std::type_index type);

std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
// `done` runs on the main thread from Resources::PollAsync.
void LoadAsyncErased(std::type_index type, const std::string& path, std::function<void(std::shared_ptr<void>)> done);
}  // namespace detail

// The built-in resource store: assets by "/"-separated path without extension,
// looked up under a list of root folders in order (the first root holding the
// file wins). Default roots: the app identity's asset-roots variable
// (':'-separated) when set, otherwise the identity's asset roots.
//
// Loaded assets are cached by (type, path) with weak references: while anyone
// holds an asset, loading it again gives the same object; once the last holder
// lets go it is freed and the next load reads the file anew. That keeps memory
// bounded by what the game actually holds (flags are many and large).
//
// Main thread only, except that LoadAsync's file reading (and AnyThread decoding)
// happens on worker threads.
class Resources {
public:
    // Register (or replace) the decoder for T. `path` passed to the decoder is the
    // file that was found on disk (or the entry name inside a content bundle), so a
    // decoder can look for a sidecar file next to it. A decoder returns nullptr for
    // bytes it cannot read; it must not throw (a throw is caught and logged).
    template <class T>
    static void RegisterType(
        std::vector<std::string> extensions,
        std::function<std::shared_ptr<T>(const std::vector<unsigned char>& bytes, const std::string& path)> decode,
        DecodeThread decodeThread = DecodeThread::MainThread) {
        detail::AssetType t;
        t.type = typeid(T);
        t.typeName = typeid(T).name();
        t.extensions = std::move(extensions);
        t.decodeThread = decodeThread;
        t.decode = [d = std::move(decode)](const std::vector<unsigned char>& b,
                                           const std::string& p) -> std::shared_ptr<void> { return d(b, p); };
        detail::RegisterAssetType(std::move(t));
    }

    template <class T>
    static bool IsRegistered() {
        return detail::FindAssetType(typeid(T)) != nullptr;
    }

    // nullptr when the asset is missing, unreadable, the type is unregistered or the
    // path is refused (absolute, "..", backslashes). Never throws.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(detail::LoadErased(typeid(T), path));
    }

    // Reads the file on a worker thread; the operation completes on the main thread
    // when FrameHooks::RunAll runs in a later frame (never inside this call), with
    // nullptr under the same conditions as Load.
    template <class T>
    static AsyncOp<std::shared_ptr<T>> LoadAsync(const std::string& path) {
        AsyncOp<std::shared_ptr<T>> op;
        detail::LoadAsyncErased(typeid(T), path, [op](std::shared_ptr<void> asset) mutable {
            op.Complete(std::static_pointer_cast<T>(std::move(asset)));
        });
        return op;
    }

    // The file an asset path resolves to with one of the extensions (tried in order
    // under each root), or nullopt. Extensions are given without the dot.
    static std::optional<std::string> ResolvePath(const std::string& path, const std::vector<std::string>& extensions);

    // True when `path` is a relative "/"-separated asset path without "..", "." or
    // empty segments and without backslashes.
    static bool IsSafePath(const std::string& path);

    static void SetRoots(std::vector<std::string> roots);
    static void ResetRoots();  // back to the defaults described above
    static std::vector<std::string> Roots();

    // Drops the cache (held assets stay alive with their holders).
    static void ClearCache();

    // Finishes async loads whose worker part is done. Runs from a frame hook that is
    // present while loads are pending; exposed for tests and tools.
    static void PollAsync();
    static size_t PendingAsync();
    // Loads still queued for or running on a worker thread (a finished load that
    // waits for the next poll is not in flight).
    static size_t InFlightAsync();
    // Blocks until no load is queued for or running on a worker; what they read
    // waits for the next poll as usual. For tests and tools only.
    static void WaitForWorkers();

    // Blocks until every pending async load's worker part is done, then polls.
    // For tools and tests only: the game never waits on the main thread.
    static void WaitForAsync();
};

}  // namespace engine

/*
 * Downloads resource files over HTTP into a local folder tree and turns them into sprites or
 * bundled assets. LoadSync reads only what is already on disk or cached in memory. LoadAsync
 * downloads first, waits for the write to land, drops the stale cache entry and then calls
 * LoadSync to fill the payload. Picture files go through DownloadContent, while details resources
 * share one bundle per folder. The bundle paths rely on two shared records, addresses in flight
 * and addresses finished, so that concurrent requests for one bundle lead to one transfer.
 */
#include "loading/remote_resources_manager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/log.h"
#include "engine/gfx/texture.h"
#include "loading/local_resources_manager.h"
#include "engine/net/web_request.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/files.h"

namespace quiz {

namespace fs = std::filesystem;

namespace {

// Judges a single path element. The loop reads bytes as unsigned char, so UTF-8 bytes from 0x80 up
// pass; as signed values they would fall below 0x20 and be refused. An empty element is refused as
// well, since it would vanish from a joined path.
bool IsSafeElement(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) return false;
        if (c == '/' || c == '\\' || c == ':' || c == '?' || c == '#' || c == '%') return false;
    }
    return true;
}

// Puts a slash between elements but none at either end: {"details", "flags"} with count 2 gives
// "details/flags". A count beyond the size is cut to the size.
std::string Join(const std::vector<std::string>& parts, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Text for log lines only, such as "details/flags [english] ." for a details resource whose
// extension is empty.
std::string Describe(const ResourceBase& r) {
    std::string names;
    for (const auto& n : r.names) names += (names.empty() ? "" : ",") + n;
    return Join(r.path, r.path.size()) + " [" + names + "] ." + r.extension;
}

// A download on its way to the device through the file writer (temporary
// file, flush, rename), so a file there is either a whole download or absent.
// `written` is set on the main thread once the write has landed or failed.
struct PendingWrite {
    // Held by shared_ptr because the writer's callback and the waiting coroutine keep separate
    // copies of this struct's state. An empty optional means the write has not finished yet, which
    // Ok() reports as false, so ask Settled() first.
    std::shared_ptr<std::optional<bool>> written = std::make_shared<std::optional<bool>>();
    bool Settled() const { return written->has_value(); }
    bool Ok() const { return written->value_or(false); }
};

// Copies the bytes into the string given to the writer, so the response may go away before the
// write happens.
PendingWrite WriteFileLater(const std::string& file, const std::vector<unsigned char>& bytes) {
    PendingWrite write;
    engine::FileWriter::WriteAtomicLater(file, std::string(bytes.begin(), bytes.end()),
                                         [written = write.written](const engine::Status& st) { *written = st.ok(); });
    return write;
}

}  // namespace

RemoteResourcesManager::RemoteResourcesManager(const std::string& httpStorageUrl, const std::string& dataFolder) {
    LocalResourcesManager::RegisterAssetTypes();
    // Trailing slashes are cut so that the joins below put exactly one between base and folder.
    std::string base = httpStorageUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::string root = dataFolder.empty() ? engine::DataFolder::Path() : dataFolder;
    // Bundles live one level deeper than pictures, under the platform name, both on the server and
    // on disk. The member's default value is already set when this body runs.
    remoteDetailsUrl = base + "/" + downloads + "/" + platformName;
    remoteContentUrl = base + "/" + downloads;
    detailsLocalPath = (fs::path(root) / downloads / platformName).string();
    contentLocalPath = (fs::path(root) / downloads).string();
}

// Makes the address unique so that no cache on the way can answer with an older file. If the last
// value was 500 and the clock gives 480, the result is 501; if the clock gives 700, it is 700.
std::string RemoteResourcesManager::WithVersion(const std::string& address) {
    // 100-nanosecond intervals since 1 January 1601, never repeated.
    static std::atomic<std::int64_t> last{0};
    // Shifts the system clock's count, which starts in 1970, to the 1601 start, in units of 100
    // nanoseconds.
    constexpr std::int64_t kEpochOffset = 116444736000000000LL;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::int64_t v = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100 + kEpochOffset;
    std::int64_t prev = last.load();
    while (true) {
        const std::int64_t next = std::max(v, prev + 1);
        // A failed exchange reloads prev with the current last value, so the next round computes
        // from what another thread has just stored.
        if (last.compare_exchange_weak(prev, next)) {
            v = next;
            break;
        }
    }
    return address + "?v=" + std::to_string(v);
}

bool RemoteResourcesManager::IsSafeResource(const ResourceBase& r) {
    if (r.path.empty() || r.names.empty()) return false;
    for (const auto& p : r.path)
        if (!IsSafeElement(p)) return false;
    for (const auto& n : r.names)
        if (!IsSafeElement(n)) return false;
    // Details addresses never contain the extension, so it may stay empty there. For pictures an
    // empty extension is refused.
    return r.IsDetails() || IsSafeElement(r.extension);
}

// Path {"content", "animals"}, name "cat" and extension "png" give content/animals/cat.png under
// contentLocalPath. This string is also the key of the sprite cache, so reading and erasing must
// both build it here.
std::string RemoteResourcesManager::ContentFile(const ResourceBase& r, const std::string& name) const {
    fs::path p(contentLocalPath);
    for (const auto& e : r.path) p /= e;
    return (p / (name + "." + r.extension)).string();
}

// The names are left out because one bundle file holds the assets of the whole folder. The last
// path element is the file itself, not a directory.
std::string RemoteResourcesManager::DetailsBundle(const ResourceBase& r) const {
    fs::path p(detailsLocalPath);
    for (const auto& e : r.path) p /= e;
    return p.string();
}

// A missing file gets its own exception type, apart from unreadable or undecodable ones, because
// LoadSync logs it only at debug level.
std::shared_ptr<engine::Sprite> RemoteResourcesManager::MakeSprite(const std::string& file) {
    if (!engine::Files::Exists(file)) throw FileNotExistEsception("File Not Exist: " + file);
    auto bytes = engine::Files::ReadAllBytes(file);
    if (!bytes) throw ReadingFileException();
    auto texture = engine::Texture::Decode(*bytes, file);
    if (!texture) throw ReadingFileException();
    return engine::Sprite::FromTexture(*texture, {0.5f, 0.5f});
}

engine::Result<std::shared_ptr<engine::ContentBundle>> RemoteResourcesManager::OpenBundle(const std::string& path) {
    // A cached bundle that has since been unloaded is opened again. Failures are not cached, so a
    // call after a later download tries the disk anew.
    if (auto it = cachedBundlesByPath.find(path); it != cachedBundlesByPath.end() && it->second->IsLoaded())
        return engine::Result<std::shared_ptr<engine::ContentBundle>>::Ok(it->second);
    auto opened = engine::ContentBundle::Open(path);
    if (opened) cachedBundlesByPath[path] = *opened;
    return opened;
}

void RemoteResourcesManager::LoadSync(ResourceBase& resource) {
    // Starts afresh: a second read after a download must not append twice.
    resource.ClearPayload();
    if (!IsSafeResource(resource)) {
        engine::Log::Error("Refused resource outside the downloads folder: " + Describe(resource));
        return;
    }
    for (const auto& name : resource.names) {
        // Type-erased holder for one object. AppendErased casts it back without a check, so the
        // object stored here must really be of the resource's own type.
        std::shared_ptr<void> taken;
        if (!resource.IsDetails()) {
            const std::string file = ContentFile(resource, name);
            if (auto it = cachedSpritesByFilename.find(file); it != cachedSpritesByFilename.end()) {
                taken = it->second;
            } else {
                try {
                    auto sprite = MakeSprite(file);
                    cachedSpritesByFilename[file] = sprite;
                    taken = sprite;
                } catch (const FileNotExistEsception& e) {
                    // Not downloaded yet: the first start fetches it next.
                    engine::Log::Debug(e.what());
                } catch (const std::exception& e) {
                    engine::Log::Error(e.what());
                }
            }
        } else {
            const std::string bundlePath = DetailsBundle(resource);
            auto bundle = OpenBundle(bundlePath);
            if (!bundle) {
                engine::Log::Error(bundle.error() + " path");
            } else if (!(taken = (*bundle)->LoadErased(resource.ObjectType(), name))) {
                engine::Log::Error("Asset " + name + " not found in " + bundlePath + " path");
            }
        }
        // All or nothing: if the third of four pictures is missing, the two already appended are
        // dropped too. GetAsync sees the size 0 and goes on to download instead of accepting a
        // partial set.
        if (!taken) {
            resource.ClearPayload();
            return;
        }
        resource.AppendErased(std::move(taken));
    }
}

engine::Task<bool> RemoteResourcesManager::LoadAsync(std::shared_ptr<ResourceBase> resource) {
    // The coroutine's own reference keeps the manager alive across suspensions, even if the caller
    // lets go of it.
    auto self = std::static_pointer_cast<RemoteResourcesManager>(shared_from_this());
    if (!IsSafeResource(*resource)) {
        engine::Log::Error("Refused resource outside the downloads folder: " + Describe(*resource));
        co_return false;
    }
    const std::vector<std::string> names = resource->names;
    if (!resource->IsDetails()) {
        engine::Task<bool> pictures = self->DownloadContent(resource);
        const bool ok = co_await pictures;
        co_return ok;
    }
    for (const auto& name : names) {
        std::string address;
        std::string folder;
        std::string file;
        if (!resource->IsDetails()) {
            address = self->remoteContentUrl + "/" + Join(resource->path, resource->path.size()) + "/" + name + "." +
                      resource->extension;
            file = self->ContentFile(*resource, name);
            folder = fs::path(file).parent_path().string();
        } else {
            address = self->remoteDetailsUrl + "/" + Join(resource->path, resource->path.size());
            // The list lives in memory, so a new manager downloads the bundle once more even if
            // the file is on disk.
            if (std::find(self->downloadedAssets.begin(), self->downloadedAssets.end(), address) !=
                self->downloadedAssets.end()) {
                self->LoadSync(*resource);
                break;
            }
            // Every language's flag step names the same bundle: one download serves all.
            if (self->detailsInFlight.count(address)) {
                std::function<bool()> settled = [self, address] { return self->detailsInFlight.count(address) == 0; };
                engine::WaitUntil waitOther(std::move(settled));
                co_await waitOther;
                // The address leaves detailsInFlight after success and failure alike, so only this
                // list tells whether the other download succeeded.
                if (std::find(self->downloadedAssets.begin(), self->downloadedAssets.end(), address) ==
                    self->downloadedAssets.end()) {
                    co_return false;  // that download failed and said so
                }
                self->LoadSync(*resource);
                break;
            }
            file = self->DetailsBundle(*resource);
            folder = fs::path(file).parent_path().string();
        }

        // Removes the address whenever the scope ends, including the early failure returns.
        // Without that, steps waiting for the same bundle would never resume.
        struct InFlight {
            std::shared_ptr<RemoteResourcesManager> owner;
            std::string address;
            ~InFlight() {
                if (owner) owner->detailsInFlight.erase(address);
            }
        };
        InFlight inFlight;
        if (resource->IsDetails()) {
            // No co_await lies between the in-flight test above and this insert, so two steps on
            // the main thread cannot both start the same download.
            self->detailsInFlight.insert(address);
            inFlight.owner = self;
            inFlight.address = address;
        }
        // Only the request uses the versioned form. The bookkeeping keeps the plain address, since
        // the versioned one differs each time and would never match.
        const std::string versioned = WithVersion(address);
        auto request = engine::WebRequest::Get(versioned);
        engine::WebResponse response = co_await request;
        if (!response.ok) {
            engine::Log::Error("HTTP error: " + address);
            co_return false;
        }

        if (auto made = engine::Files::CreateDirectories(folder); !made) {
            engine::Log::Error(made.error());
            co_return false;
        }
        if (resource->IsDetails()) engine::Log::Info("Saving file: " + file);
        const PendingWrite write = WriteFileLater(file, response.body);
        engine::WaitUntil waitWritten(std::function<bool()>([write] { return write.Settled(); }));
        co_await waitWritten;
        if (!write.Ok()) {
            engine::Log::Error("FileStream error: " + file);
            co_return false;
        }

        if (resource->IsDetails()) {
            // A copy opened before this download is stale now.
            if (auto it = self->cachedBundlesByPath.find(file); it != self->cachedBundlesByPath.end()) {
                it->second->Unload(false);
                // Without the erase, OpenBundle could hand back the old copy instead of opening
                // the new file.
                self->cachedBundlesByPath.erase(it);
            }
            // Recorded only once the write has landed, so a failed attempt is downloaded again by
            // the next call. It also precedes the end of the scope that wakes the waiting steps.
            self->downloadedAssets.push_back(address);
        } else {
            self->cachedSpritesByFilename.erase(file);
        }
        self->LoadSync(*resource);
    }
    // Reached after the breaks as well. A bundle can arrive intact and still lack the requested
    // asset, in which case LoadSync has cleared the payload.
    if (resource->PayloadSize() == 0) {
        engine::Log::Error("Empty resource payload");
        co_return false;
    }
    co_return true;
}

// Pictures: every file of the resource is requested at once (the transfers run
// side by side on the shared multi handle), written, and read when all are there.
engine::Task<bool> RemoteResourcesManager::DownloadContent(std::shared_ptr<ResourceBase> resource) {
    // Expects a resource that has passed IsSafeResource, as LoadAsync ensures before calling.
    auto self = std::static_pointer_cast<RemoteResourcesManager>(shared_from_this());
    const std::vector<std::string> names = resource->names;
    std::vector<engine::AsyncOp<engine::WebResponse>> requests;
    std::vector<std::string> addresses, files;
    for (const auto& name : names) {
        addresses.push_back(remoteContentUrl + "/" + Join(resource->path, resource->path.size()) + "/" + name + "." +
                            resource->extension);
        files.push_back(ContentFile(*resource, name));
        requests.push_back(engine::WebRequest::Get(WithVersion(addresses.back())));
    }
    std::vector<PendingWrite> writes;
    bool ok = true;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        engine::WebResponse response = co_await requests[i];
        if (!response.ok) {
            engine::Log::Error("HTTP error: " + addresses[i]);
            // A failure only clears the flag and the loop goes on, so the remaining responses are
            // still awaited and written, though the result will be false.
            ok = false;
            continue;
        }
        if (auto made = engine::Files::CreateDirectories(fs::path(files[i]).parent_path().string()); !made) {
            engine::Log::Error(made.error());
            ok = false;
            continue;
        }
        writes.push_back(WriteFileLater(files[i], response.body));
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const PendingWrite write = writes[i];
        engine::WaitUntil waitWritten(std::function<bool()>([write] { return write.Settled(); }));
        co_await waitWritten;
        if (!write.Ok()) {
            engine::Log::Error("FileStream error: " + files[i]);
            ok = false;
        }
    }
    if (!ok) co_return false;
    // LoadSync prefers cached sprites, so the old entries must go first or it would return the
    // earlier pictures. Sprites already handed out live on through their shared_ptr.
    for (const auto& file : files) self->cachedSpritesByFilename.erase(file);
    self->LoadSync(*resource);
    if (resource->PayloadSize() == 0) {
        engine::Log::Error("Empty resource payload");
        co_return false;
    }
    co_return true;
}

}  // namespace quiz

/*
 * Fills a resource from the engine's asset store, by blocking or as a coroutine. The constructor
 * makes sure the decoders are registered; each load then empties the payload, turns every name
 * into a path and appends the result under the resource's runtime type. Payload entries thus
 * follow the order of the names, with null kept for a missing object.
 */
#include "loading/local_resources_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/gfx/texture.h"
#include "loading/loading_settings.h"

namespace quiz {

namespace {

// Path {"a", "b"} with name "c" gives "a/b/c"; an empty path gives just "c", with no leading
// slash.
std::string JoinPath(const ResourceBase& r, const std::string& name) {
    std::string folder;
    for (const auto& p : r.path) folder += (folder.empty() ? "" : "/") + p;
    return folder.empty() ? name : folder + "/" + name;
}

template <class T>
void RegisterJson() {
    engine::Resources::RegisterType<T>(
        {"json"},
        [](const std::vector<unsigned char>& bytes, const std::string& path) -> std::shared_ptr<T> {
            // The view borrows the bytes and passes their length, so no terminating zero is
            // needed.
            auto parsed = T::FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            if (!parsed) {
                engine::Log::Error(path + ": " + parsed.error());
                return nullptr;
            }
            return std::make_shared<T>(std::move(parsed).value());
        },
        engine::DecodeThread::AnyThread);
}

engine::AsyncOp<std::shared_ptr<void>> LoadErasedAsync(std::type_index type, const std::string& path) {
    engine::AsyncOp<std::shared_ptr<void>> op;
    // The callback keeps its own copy of the operation, as the load may finish after this function
    // has returned; mutable lets it call Complete on that copy.
    engine::detail::LoadAsyncErased(type, path, [op](std::shared_ptr<void> asset) mutable { op.Complete(asset); });
    return op;
}

}  // namespace

void LocalResourcesManager::RegisterAssetTypes() {
    // Each check leaves an earlier registration in place, so constructing another manager changes
    // nothing.
    if (!engine::Resources::IsRegistered<GameSettings>()) RegisterJson<GameSettings>();
    if (!engine::Resources::IsRegistered<LoadingSettings>()) RegisterJson<LoadingSettings>();
    if (!engine::Resources::IsRegistered<LocalizationData>()) RegisterJson<LocalizationData>();
    if (!engine::Resources::IsRegistered<engine::Sprite>()) {
        engine::Resources::RegisterType<engine::Sprite>(
            {"png", "jpg", "jpeg"},
            [](const std::vector<unsigned char>& bytes, const std::string& path) -> std::shared_ptr<engine::Sprite> {
                auto tex = engine::Texture::Decode(bytes, path);
                if (!tex) return nullptr;
                return engine::Sprite::FromTexture(*tex);
            });
    }
}

LocalResourcesManager::LocalResourcesManager() { RegisterAssetTypes(); }

void LocalResourcesManager::LoadSync(ResourceBase& resource) {
    // Without this, loading the same resource again would append behind the old results and
    // GetFirst could return a stale object.
    resource.ClearPayload();
    for (const auto& name : resource.names)
        resource.AppendErased(engine::detail::LoadErased(resource.ObjectType(), JoinPath(resource, name)));
}

engine::Task<bool> LocalResourcesManager::LoadAsync(std::shared_ptr<ResourceBase> resource) {
    resource->ClearPayload();
    // The loop suspends at each load, so it walks a copy: a change to the resource's names
    // meanwhile cannot invalidate the iteration. Names load one after another, which keeps the
    // payload in order.
    const std::vector<std::string> names = resource->names;
    for (const auto& name : names) {
        auto op = LoadErasedAsync(resource->ObjectType(), JoinPath(*resource, name));
        std::shared_ptr<void> asset = co_await op;
        resource->AppendErased(asset);
    }
    // True even when objects were missing, which is why FetchRequired also checks GetFirst.
    co_return true;
}

}  // namespace quiz

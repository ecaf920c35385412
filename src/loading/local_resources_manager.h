#pragma once
// Resources from the application's own built-in store. A missing object never
// fails a fetch: its place in the result holds null.
#include "loading/resources_manager.h"

namespace quiz {

class LocalResourcesManager : public ResourcesManager {
public:
    LocalResourcesManager();
    void LoadSync(ResourceBase& resource) override;
    engine::Task<bool> LoadAsync(std::shared_ptr<ResourceBase> resource) override;

    // Registers the decoders of the settings, content and picture assets with the
    // resource store (idempotent; pictures only when nobody registered them yet).
    static void RegisterAssetTypes();
};

}  // namespace quiz

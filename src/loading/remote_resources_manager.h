#pragma once
// Resources from a content server: downloaded into the data folder's "Downloads"
// tree and read from there. Details folders come as content bundles, pictures as
// single files.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/content_bundle.h"
#include "engine/core/result.h"
#include "engine/gfx/sprite.h"
#include "loading/resources_manager.h"

namespace quiz {

class RemoteResourcesManager : public ResourcesManager {
public:
    std::string remoteDetailsUrl;
    std::string remoteContentUrl;
    std::string detailsLocalPath;
    std::string contentLocalPath;
    std::string platformName = "Android";
    static constexpr const char* downloads = "Downloads";
    std::vector<std::string> downloadedAssets;
    std::set<std::string> detailsInFlight;  // bundle addresses being downloaded now
    std::map<std::string, std::shared_ptr<engine::ContentBundle>> cachedBundlesByPath;
    std::map<std::string, std::shared_ptr<engine::Sprite>> cachedSpritesByFilename;

    // `dataFolder` empty: the persistent data folder.
    explicit RemoteResourcesManager(const std::string& httpStorageUrl, const std::string& dataFolder = "");

    void LoadSync(ResourceBase& resource) override;
    engine::Task<bool> LoadAsync(std::shared_ptr<ResourceBase> resource) override;
    engine::Task<bool> DownloadContent(std::shared_ptr<ResourceBase> resource);

    // The address with a "?v=" file time that differs from every earlier one.
    static std::string WithVersion(const std::string& address);
    // A picture of the whole image file, pivot in the centre. Throws
    // FileNotExistEsception or ReadingFileException.
    static std::shared_ptr<engine::Sprite> MakeSprite(const std::string& file);
    // Whether every path element, name and the extension stay inside one folder
    // level: no separators, no "." or "..", nothing a URL would read differently.
    static bool IsSafeResource(const ResourceBase& resource);

private:
    std::string ContentFile(const ResourceBase& r, const std::string& name) const;
    std::string DetailsBundle(const ResourceBase& r) const;
    engine::Result<std::shared_ptr<engine::ContentBundle>> OpenBundle(const std::string& path);
};

}  // namespace quiz

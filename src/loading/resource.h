#pragma once
// Descriptions of what the game fetches by name: a folder path, the names in it
// and, once fetched, one object per name. The managers fill `payload`.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/game_settings.h"
#include "core/records.h"
#include "engine/gfx/sprite.h"
#include "loading/loading_settings.h"
#include "loading/localization_data.h"

namespace quiz {



// What the managers see of any resource, whatever object type it delivers.
class ResourceBase {
public:
    std::vector<std::string> path;
    std::vector<std::string> names;
    std::string extension;

    virtual ~ResourceBase() = default;
    // "Details" resources are engine assets (bundled when remote); the others are
    // single picture files.
    virtual bool IsDetails() const = 0;
    virtual std::type_index ObjectType() const = 0;
    // Appends one fetched object; null stands for "not found" in local results.
    virtual void AppendErased(std::shared_ptr<void> object) = 0;
    virtual void ClearPayload() = 0;
    virtual std::size_t PayloadSize() const = 0;
};

template <class T>
class Resource : public ResourceBase {
public:
    std::vector<std::shared_ptr<T>> payload;
    const std::type_index raveloObjectType = typeid(T);

    std::shared_ptr<T> GetFirst() const { return payload.empty() ? nullptr : payload.front(); }
    const std::vector<std::shared_ptr<T>>& GetAll() const { return payload; }

    std::type_index ObjectType() const override { return raveloObjectType; }
    void AppendErased(std::shared_ptr<void> object) override {
        payload.push_back(std::static_pointer_cast<T>(std::move(object)));
    }
    void ClearPayload() override { payload.clear(); }
    std::size_t PayloadSize() const override { return payload.size(); }
};

class IResourceWithObject {
public:
    virtual ~IResourceWithObject() = default;
    virtual void SetResourceObject(const IResource& resObj) = 0;
};

template <class T>
class DetailsResource : public Resource<T> {
public:
    DetailsResource() { this->path = {"details"}; }
    bool IsDetails() const override { return true; }
};

template <class T>
class SettingsResource : public DetailsResource<T> {
public:
    SettingsResource() { this->path.push_back("settings"); }
};

class GameSettingsResource : public SettingsResource<GameSettings> {
public:
    GameSettingsResource() { names = {"Game"}; }
};

class LoadingSettingsResource : public SettingsResource<LoadingSettings> {
public:
    LoadingSettingsResource() { names = {"Loading"}; }
};

class LocalizationDataResource : public DetailsResource<LocalizationData>, public IResourceWithObject {
public:
    LocalizationDataResource() { path.push_back("localizations"); }
    void SetResourceObject(const IResource& resObj) override { names = {resObj.Name()}; }
};

// A language's flag picture.
class LocalizationIconResource : public DetailsResource<engine::Sprite>, public IResourceWithObject {
public:
    LocalizationIconResource() { path.push_back("flags"); }
    void SetResourceObject(const IResource& resObj) override { names = {resObj.Name()}; }
};

// Extension of content pictures on the server; the start-up sets it from the
// loading settings before anything is fetched.
struct ContentResourceDefaults {
    static inline std::string extension = "png";
};

template <class T>
class ContentResource : public Resource<T>, public IResourceWithObject {
public:
    ContentResource() {
        this->path = {"content"};
        this->extension = ContentResourceDefaults::extension;
    }
    bool IsDetails() const override { return false; }
    void SetResourceObject(const IResource& resObj) override {
        for (auto& p : resObj.Parents()) this->path.push_back(p);
    }
};

// The picture(s) of one level: four for a four-picture level.
class LevelImagesResource : public ContentResource<engine::Sprite> {
public:
    void SetResourceObject(const IResource& resObj) override {
        ContentResource::SetResourceObject(resObj);
        const std::string n = resObj.Name();
        if (resObj.GameType() == GameMode::FourImages)
            names = {n, n + "_2", n + "_3", n + "_4"};
        else
            names = {n};
    }
};

// The icon of a category or subcategory: content/<parents>/<name>/icon.
class ContentIconResource : public ContentResource<engine::Sprite> {
public:
    ContentIconResource() { names = {"icon"}; }
    void SetResourceObject(const IResource& resObj) override {
        ContentResource::SetResourceObject(resObj);
        path.push_back(resObj.Name());
    }
};

}  // namespace quiz

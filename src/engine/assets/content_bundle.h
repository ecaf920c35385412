#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/result.h"

typedef struct zip zip_t;
typedef struct zip_source zip_source_t;

namespace engine {

// A zip archive of named assets (the game's downloadable content). Assets are
// decoded with the types registered in Resources. Opening checks every entry
// name: an archive with a name that could escape its folder ("../x", "/etc/x",
// "..\x") is refused as a whole. Main thread only.
class ContentBundle {
public:
    static Result<std::shared_ptr<ContentBundle>> Open(const std::string& file);
    static Result<std::shared_ptr<ContentBundle>> OpenFromMemory(std::vector<unsigned char> bytes,
                                                                 std::string label = "<memory>");

    ~ContentBundle();
    ContentBundle(const ContentBundle&) = delete;
    ContentBundle& operator=(const ContentBundle&) = delete;

    // `name` is the entry path with or without its extension ("english" or
    // "english.json"), or just the file name when it is unique in the archive.
    // Matching ignores case, as archive tools disagree about it. nullptr when the
    // entry is missing, cannot be decoded as T or the bundle was unloaded.
    template <class T>
    std::shared_ptr<T> Load(const std::string& name) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), name));
    }

    bool Contains(const std::string& name) const;
    std::vector<std::string> AssetNames() const;  // entry paths as stored, folders left out
    const std::string& Source() const { return label_; }
    bool IsLoaded() const { return archive_ != nullptr; }

    // Closes the archive. With unloadLoadedObjects the bundle also lets go of the
    // objects it handed out (they die with their last holder); without it, it keeps
    // them alive for as long as the bundle object itself lives.
    void Unload(bool unloadLoadedObjects);
    static void UnloadAll(bool unloadLoadedObjects);
    static std::vector<std::shared_ptr<ContentBundle>> AllLoaded();

    std::shared_ptr<void> LoadErased(std::type_index type, const std::string& name);

private:
    ContentBundle() = default;
    static Result<std::shared_ptr<ContentBundle>> FromSource(std::shared_ptr<std::vector<unsigned char>> bytes,
                                                            std::string label);
    // Index of the entry `name` refers to for the given extensions, or -1.
    long long Find(const std::string& name, const std::vector<std::string>& extensions) const;

    std::string label_;
    std::shared_ptr<std::vector<unsigned char>> bytes_;
    zip_t* archive_ = nullptr;
    std::vector<std::string> entries_;  // by zip index; empty string for folders
    std::map<std::pair<std::type_index, long long>, std::shared_ptr<void>> loaded_;
};

}  // namespace engine

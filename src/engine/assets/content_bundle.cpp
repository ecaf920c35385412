/*
 * Opens zip archives from memory and decodes their entries on request. Open and OpenFromMemory
 * both lead to FromSource, which checks the entry names, records them by zip index and adds the
 * bundle to a shared list of weak pointers. LoadErased turns a name into an index, then returns
 * the object already loaded for that type and index or reads, decodes and keeps a new one. The
 * archive reads straight from bytes_, so it must be closed before those bytes are released.
 */
#include "engine/assets/content_bundle.h"

#include <zip.h>

#include <algorithm>

#include "engine/assets/asset_file.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Weak pointers, so being listed does not keep a bundle alive. Expired entries are swept when
// another bundle is opened or unloaded.
std::vector<std::weak_ptr<ContentBundle>>& OpenBundles() {
    static std::vector<std::weak_ptr<ContentBundle>> bundles;
    return bundles;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a non-ASCII byte can have as a plain char.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Names that would leave the folder the archive is unpacked or mapped into.
bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\0') != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // drive letter
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Only a whole segment counts: "a/../b" and "a\..\b" are refused, while "a..b/c" passes.
        if (std::string_view(name.data() + start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string WithoutExtension(const std::string& name, std::string* ext) {
    const auto dot = name.find_last_of('.');
    const auto slash = name.find_last_of('/');
    // A dot inside a folder name is not an extension: "v1.2/readme" comes back unchanged with an
    // empty ext, while "text/menu.JSON" gives "text/menu" and "json".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        if (ext) ext->clear();
        return name;
    }
    if (ext) *ext = Lower(name.substr(dot + 1));
    return name.substr(0, dot);
}

std::string LastSegment(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string ZipErrorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown zip error";
}

}  // namespace

Result<std::shared_ptr<ContentBundle>> ContentBundle::Open(const std::string& file) {
    auto bytes = ReadAssetFile(file);
    if (!bytes) return Result<std::shared_ptr<ContentBundle>>::Fail("cannot read content bundle " + file);
    return FromSource(std::make_shared<std::vector<unsigned char>>(std::move(*bytes)), file);
}

Result<std::shared_ptr<ContentBundle>> ContentBundle::OpenFromMemory(std::vector<unsigned char> bytes,
                                                                    std::string label) {
    return FromSource(std::make_shared<std::vector<unsigned char>>(std::move(bytes)), std::move(label));
}

Result<std::shared_ptr<ContentBundle>> ContentBundle::FromSource(std::shared_ptr<std::vector<unsigned char>> bytes,
                                                                std::string label) {
    using R = Result<std::shared_ptr<ContentBundle>>;
    if (bytes->empty()) return R::Fail("content bundle " + label + " is empty");
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the buffer with the caller. Moving the shared_ptr into the bundle
    // later does not move the vector, so this address stays valid.
    zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
    if (!source) {
        // Copied before zip_error_fini, which releases the text held by the error.
        std::string text = ZipErrorText(&error);
        zip_error_fini(&error);
        return R::Fail("content bundle " + label + ": " + text);
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        std::string text = ZipErrorText(&error);
        zip_error_fini(&error);
        // A successful open takes over the source; after a failed one it still belongs to this
        // function and must be freed here.
        zip_source_free(source);
        return R::Fail("content bundle " + label + " is not a readable zip archive: " + text);
    }
    zip_error_fini(&error);

    // The constructor is private, so std::make_shared cannot be used.
    std::shared_ptr<ContentBundle> bundle(new ContentBundle());
    bundle->label_ = std::move(label);
    bundle->bytes_ = std::move(bytes);
    bundle->archive_ = archive;  // owned from here: the destructor closes it

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        std::string name = raw ? raw : "";
        if (!IsSafeEntryName(name)) {
            // Returning here drops the only reference to the bundle, and its destructor closes the
            // archive.
            return R::Fail("content bundle " + bundle->label_ + " has an unsafe entry name \"" + name + "\"");
        }
        if (name.back() == '/') name.clear();  // folder
        // Folders are stored too, as empty strings, so that a position in entries_ equals the zip
        // index.
        bundle->entries_.push_back(std::move(name));
    }
    auto& open = OpenBundles();
    std::erase_if(open, [](const std::weak_ptr<ContentBundle>& w) { return w.expired(); });
    open.push_back(bundle);
    return R::Ok(std::move(bundle));
}

ContentBundle::~ContentBundle() {
    // Closes without writing anything back. Members are destroyed after this body, so bytes_ is
    // still there while the archive closes.
    if (archive_) zip_discard(archive_);
}

// A full path, with or without extension, wins at once, even after looser matches. A bare file
// name counts only when exactly one entry fits: with "en/menu.json" and "fr/menu.json", "menu"
// gives -1 while "en/menu" finds the first.
long long ContentBundle::Find(const std::string& name, const std::vector<std::string>& extensions) const {
    if (name.empty()) return -1;
    const std::string wanted = Lower(name);
    auto extOk = [&](const std::string& ext) {
        // An empty list accepts any extension, as Contains uses it, so Contains can be true for an
        // entry that a given type cannot load. Otherwise the extensions must be lower case, as the
        // registry stores them.
        return extensions.empty() || std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
    };
    long long byStem = -1;
    int stemMatches = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::string entry = Lower(entries_[i]);
        if (entry.empty()) continue;
        std::string ext;
        const std::string bare = WithoutExtension(entry, &ext);
        if (entry == wanted && extOk(ext)) return static_cast<long long>(i);
        if (bare == wanted && extOk(ext)) return static_cast<long long>(i);
        const std::string stem = LastSegment(bare);
        if ((stem == wanted || LastSegment(entry) == wanted) && extOk(ext)) {
            byStem = static_cast<long long>(i);
            ++stemMatches;
        }
    }
    return stemMatches == 1 ? byStem : -1;
}

bool ContentBundle::Contains(const std::string& name) const { return archive_ && Find(name, {}) >= 0; }

std::vector<std::string> ContentBundle::AssetNames() const {
    std::vector<std::string> names;
    if (!archive_) return names;
    for (const auto& e : entries_) {
        if (!e.empty()) names.push_back(e);
    }
    return names;
}

std::shared_ptr<void> ContentBundle::LoadErased(std::type_index type, const std::string& name) {
    if (!archive_) {
        Log::Warning("Content bundle " + label_ + " is unloaded; cannot load " + name);
        return nullptr;
    }
    auto t = detail::FindAssetType(type);
    if (!t) {
        Log::Warning(std::string("Content bundle: no asset type registered for ") + type.name());
        return nullptr;
    }
    const long long index = Find(name, t->extensions);
    if (index < 0) {
        Log::Debug("Content bundle " + label_ + " has no asset " + name);
        return nullptr;
    }
    // Keyed by index rather than by name, so "Menu" and "menu.json" share one object when they
    // refer to the same entry. Each type has its own.
    if (auto it = loaded_.find({type, index}); it != loaded_.end()) return it->second;

    const auto zi = static_cast<zip_uint64_t>(index);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, zi, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        Log::Warning("Content bundle " + label_ + ": cannot read entry " + entries_[zi]);
        return nullptr;
    }
    zip_file_t* f = zip_fopen_index(archive_, zi, 0);
    if (!f) {
        Log::Warning("Content bundle " + label_ + ": cannot open entry " + entries_[zi] + ": " +
                     zip_strerror(archive_));
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[64 * 1024];
    zip_int64_t n = 0;
    while ((n = zip_fread(f, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    const bool failed = n < 0;  // includes a CRC mismatch at the end of the entry
    // Fetched before zip_fclose, because the error belongs to the open entry.
    std::string readError = failed ? ZipErrorText(zip_file_get_error(f)) : "";
    zip_fclose(f);
    if (failed) {
        Log::Warning("Content bundle " + label_ + ": entry " + entries_[zi] + " is damaged: " + readError);
        return nullptr;
    }
    std::shared_ptr<void> asset;
    // An exception from a decoder becomes a warning and nullptr, like the other load failures.
    try {
        asset = t->decode(bytes, entries_[zi]);
    } catch (const std::exception& e) {
        Log::Warning("Content bundle " + label_ + ": decoding " + entries_[zi] + " failed: " + e.what());
        return nullptr;
    }
    if (!asset) {
        Log::Warning("Content bundle " + label_ + ": could not decode " + entries_[zi]);
        return nullptr;
    }
    // Only successes are kept, so a failed entry is read and decoded again on the next request.
    loaded_[{type, index}] = asset;
    return asset;
}

void ContentBundle::Unload(bool unloadLoadedObjects) {
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
    // Must follow zip_discard, since the archive's source points into these bytes.
    bytes_.reset();
    // Objects kept here only stay alive; LoadErased refuses an unloaded bundle before it looks at
    // them.
    if (unloadLoadedObjects) loaded_.clear();
    std::erase_if(OpenBundles(), [this](const std::weak_ptr<ContentBundle>& w) {
        auto b = w.lock();
        return !b || b.get() == this;
    });
}

void ContentBundle::UnloadAll(bool unloadLoadedObjects) {
    // AllLoaded returns strong pointers in a separate vector, so Unload can erase from the shared
    // list during this loop without disturbing it.
    for (auto& b : AllLoaded()) b->Unload(unloadLoadedObjects);
    OpenBundles().clear();
}

std::vector<std::shared_ptr<ContentBundle>> ContentBundle::AllLoaded() {
    std::vector<std::shared_ptr<ContentBundle>> out;
    for (auto& w : OpenBundles()) {
        if (auto b = w.lock(); b && b->IsLoaded()) out.push_back(b);
    }
    return out;
}

}  // namespace engine

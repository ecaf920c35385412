/*
 * Builds the descriptions of the asset types that the registry starts with, pairing file
 * extensions with a decode function for text and audio.
 */
#include "engine/assets/builtin_types.h"

#include "engine/assets/asset_file.h"
#include "engine/assets/text_asset.h"
#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

// Wraps a typed decoder so that it returns shared_ptr<void>; the pointer keeps the deleter of the
// real type. The result is marked AnyThread, so a decoder passed here must be able to run on a
// loader worker.
template <class T, class F>
detail::AssetType Make(std::vector<std::string> extensions, F decode) {
    detail::AssetType t;
    t.type = typeid(T);
    t.typeName = typeid(T).name();
    t.extensions = std::move(extensions);
    t.decodeThread = DecodeThread::AnyThread;
    t.decode = [decode](const std::vector<unsigned char>& b, const std::string& p) -> std::shared_ptr<void> {
        return decode(b, p);
    };
    return t;
}

}  // namespace

std::vector<detail::AssetType> BuiltinAssetTypes() {
    std::vector<detail::AssetType> types;
    types.push_back(Make<TextAsset>({"json", "txt", "csv"}, [](const auto& bytes, const std::string& path) {
        return std::make_shared<TextAsset>(AssetStem(path), bytes);
    }));
    types.push_back(Make<AudioClip>({"wav", "ogg"}, [](const auto& bytes, const std::string& path) {
        return AudioClip::FromBytes(AssetStem(path), bytes);
    }));
    return types;
}

}  // namespace engine

#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/gfx/texture.h"

namespace engine {

// The effects a material can apply. They run on the CPU side of the texture
// pipeline so every backend shows the same pixels.
enum class MaterialEffect {
    None,
    Pixelate,   // reads "_PixelCountU" and "_PixelCountV"
    AlphaMask,  // reads the mask texture "_Alpha": only pixels painted in the mask show
};

class Material {
public:
    Material() = default;
    explicit Material(MaterialEffect effect, std::string name = "") : effect_(effect), name_(std::move(name)) {}

    MaterialEffect effect() const { return effect_; }
    void SetEffect(MaterialEffect e) { effect_ = e; ++version_; }
    const std::string& name() const { return name_; }

    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float fallback = 0.f) const;
    void SetTexture(const std::string& key, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& key) const;
    bool HasProperty(const std::string& key) const;

    // The source as this material shows it (the source itself for no effect).
    // Results are cached until the source or the material changes.
    std::shared_ptr<Texture> Process(const std::shared_ptr<Texture>& source) const;

    std::uint64_t version() const;

private:
    MaterialEffect effect_ = MaterialEffect::None;
    std::string name_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::uint64_t version_ = 1;

    struct Cache {
        std::uint64_t sourceId = 0, sourceVersion = 0, materialVersion = 0;
        std::shared_ptr<Texture> result;
    };
    mutable Cache cache_;
};

// Pixelates source into cellsU × cellsV uniform cells (each the average colour of its area).
std::shared_ptr<Texture> Pixelate(const Texture& source, int cellsU, int cellsV);
// Multiplies the source's alpha by the mask's alpha, the mask stretched over the source.
std::shared_ptr<Texture> ApplyAlphaMask(const Texture& source, const Texture& mask);

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/result.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

Color32 ToColor32(const Color& c);
Color ToColor(Color32 c);

enum class TextureFormat { RGBA32, RGB24 };
enum class FilterMode { Point, Bilinear };

// A picture in main memory with pixel access. Pixel coordinates have their
// origin at the bottom-left (y up, like the UI); rows are stored top-down so a
// renderer can upload them as they are. Every change bumps version(), which
// renderers compare to know when to upload again; Apply() is kept for callers
// that batch SetPixel calls and want to mark the end of a change.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    static Result<std::shared_ptr<Texture>> Decode(const std::vector<unsigned char>& bytes,
                                                   const std::string& name = "");
    static Result<std::shared_ptr<Texture>> Load(const std::string& file);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 3; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f) { filter_ = f; }

    Color32 GetPixel32(int x, int y) const;  // clamped to the edges
    Color GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }
    Color GetPixelBilinear(float u, float v) const;  // u, v in [0, 1]
    void SetPixel32(int x, int y, Color32 c);        // ignored outside the texture
    void SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, ToColor32(c)); }
    // Row-major from the bottom row up, like GetPixel's coordinates.
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& pixels);
    void Fill(Color32 c);
    void Apply() { ++version_; }

    // Drops the content and takes a new size (and format).
    void Reinitialize(int width, int height);
    void Reinitialize(int width, int height, TextureFormat format);
    std::shared_ptr<Texture> Copy() const;
    // A resized copy (bilinear); the multi-threaded scaler builds on this.
    std::shared_ptr<Texture> Scaled(int width, int height) const;

    // Always RGBA, rows top-down: what renderers upload.
    std::vector<unsigned char> ToRGBA() const;
    const std::vector<unsigned char>& RawData() const { return data_; }
    std::vector<unsigned char>& MutableRawData() {
        ++version_;
        return data_;
    }

    std::vector<unsigned char> EncodeToPNG() const;
    Status WritePNG(const std::string& file) const;

    std::uint64_t version() const { return version_; }
    std::uint64_t id() const { return id_; }
    // Every texel the same and fully opaque (a white sprite for tinted bars):
    // however it is stretched or cut, it paints one colour. Worked out once per version.
    bool IsOneOpaqueColour() const;

private:
    size_t Offset(int x, int y) const {
        return (static_cast<size_t>(height_ - 1 - y) * width_ + x) * BytesPerPixel();
    }
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    FilterMode filter_ = FilterMode::Bilinear;
    std::vector<unsigned char> data_;
    std::string name_;
    std::uint64_t version_ = 1;
    std::uint64_t id_ = NextId();
    mutable std::uint64_t oneColourVersion_ = 0;
    mutable bool oneColour_ = false;
    static std::uint64_t NextId();
};

}  // namespace engine

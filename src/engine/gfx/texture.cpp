#include "engine/gfx/texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {

Color32 ToColor32(const Color& c) {
    auto q = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Color ToColor(Color32 c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }

std::uint64_t Texture::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Texture::Texture(int width, int height, TextureFormat format) { Reinitialize(width, height, format); }

Result<std::shared_ptr<Texture>> Texture::Decode(const std::vector<unsigned char>& bytes,
                                                 const std::string& name) {
    if (bytes.empty()) return Result<std::shared_ptr<Texture>>::Fail("empty image data: " + name);
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w,
                                                  &h, &channels, 4);
    if (!pixels) {
        return Result<std::shared_ptr<Texture>>::Fail(
            "cannot decode image " + name + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    }
    auto tex = std::make_shared<Texture>(w, h, TextureFormat::RGBA32);
    std::memcpy(tex->data_.data(), pixels, static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    tex->name_ = name;
    return Result<std::shared_ptr<Texture>>::Ok(tex);
}

Result<std::shared_ptr<Texture>> Texture::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<std::shared_ptr<Texture>>::Fail("cannot open " + file);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    return Decode(bytes, file);
}

Color32 Texture::GetPixel32(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const unsigned char* p = data_.data() + Offset(x, y);
    if (format_ == TextureFormat::RGBA32) return {p[0], p[1], p[2], p[3]};
    return {p[0], p[1], p[2], 255};
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return {};
    const float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    const Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
    const Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
    return Color::Lerp(Color::Lerp(c00, c10, tx), Color::Lerp(c01, c11, tx), ty);
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    unsigned char* p = data_.data() + Offset(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    if (format_ == TextureFormat::RGBA32) p[3] = c.a;
    ++version_;
}

std::vector<Color32> Texture::GetPixels32() const {
    std::vector<Color32> out;
    out.reserve(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(GetPixel32(x, y));
    return out;
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
    const size_t n = std::min(pixels.size(), static_cast<size_t>(width_) * height_);
    for (size_t i = 0; i < n; ++i) {
        const int x = static_cast<int>(i % width_), y = static_cast<int>(i / width_);
        unsigned char* p = data_.data() + Offset(x, y);
        p[0] = pixels[i].r;
        p[1] = pixels[i].g;
        p[2] = pixels[i].b;
        if (format_ == TextureFormat::RGBA32) p[3] = pixels[i].a;
    }
    ++version_;
}

void Texture::Fill(Color32 c) {
    const int bpp = BytesPerPixel();
    for (size_t i = 0; i + bpp <= data_.size(); i += bpp) {
        data_[i] = c.r;
        data_[i + 1] = c.g;
        data_[i + 2] = c.b;
        if (bpp == 4) data_[i + 3] = c.a;
    }
    ++version_;
}

bool Texture::IsOneOpaqueColour() const {
    if (oneColourVersion_ == version_) return oneColour_;
    const int bpp = BytesPerPixel();
    bool one = !data_.empty() && (bpp == 3 || data_[3] == 255);
    for (size_t i = bpp; one && i + bpp <= data_.size(); i += bpp) one = std::memcmp(&data_[i], &data_[0], bpp) == 0;
    oneColour_ = one;
    oneColourVersion_ = version_;
    return one;
}

void Texture::Reinitialize(int width, int height) { Reinitialize(width, height, format_); }

void Texture::Reinitialize(int width, int height, TextureFormat format) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    format_ = format;
    data_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(), 0);
    ++version_;
}

std::shared_ptr<Texture> Texture::Copy() const {
    auto t = std::make_shared<Texture>();
    t->width_ = width_;
    t->height_ = height_;
    t->format_ = format_;
    t->filter_ = filter_;
    t->data_ = data_;
    t->name_ = name_;
    return t;
}

std::shared_ptr<Texture> Texture::Scaled(int width, int height) const {
    auto t = std::make_shared<Texture>(width, height, format_);
    t->name_ = name_;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
            const Color32 c = ToColor32(GetPixelBilinear(u, v));
            unsigned char* p = t->data_.data() + t->Offset(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            if (format_ == TextureFormat::RGBA32) p[3] = c.a;
        }
    }
    return t;
}

std::vector<unsigned char> Texture::ToRGBA() const {
    if (format_ == TextureFormat::RGBA32) return data_;
    std::vector<unsigned char> out(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0, j = 0; i + 3 <= data_.size(); i += 3, j += 4) {
        out[j] = data_[i];
        out[j + 1] = data_[i + 1];
        out[j + 2] = data_[i + 2];
        out[j + 3] = 255;
    }
    return out;
}

namespace {
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<unsigned char> Texture::EncodeToPNG() const {
    std::vector<unsigned char> out;
    if (width_ == 0 || height_ == 0) return out;
    stbi_write_png_to_func(AppendBytes, &out, width_, height_, BytesPerPixel(), data_.data(),
                           width_ * BytesPerPixel());
    return out;
}

Status Texture::WritePNG(const std::string& file) const {
    const auto png = EncodeToPNG();
    if (png.empty()) return Status::Fail("nothing to encode for " + file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return Status::Fail("cannot write " + file);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out ? Status::Ok() : Status::Fail("short write to " + file);
}

}  // namespace engine

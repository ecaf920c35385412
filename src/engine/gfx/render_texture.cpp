#include "engine/gfx/render_texture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : target_(std::make_shared<Texture>(width, height, TextureFormat::RGBA32)) {}

void RenderTexture::Clear(Color32 c) { target_->Fill(c); }

void RenderTexture::Blit(const Texture& source, const Material* material) {
    std::shared_ptr<Texture> src = source.Copy();
    if (material) src = material->Process(src);
    Draw(*src, 0, 0, width(), height());
}

void RenderTexture::Draw(const Texture& source, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || source.width() == 0 || source.height() == 0) return;
    for (int py = std::max(0, y); py < std::min(height(), y + h); ++py) {
        for (int px = std::max(0, x); px < std::min(width(), x + w); ++px) {
            const float u = (px - x + 0.5f) / w, v = (py - y + 0.5f) / h;
            const Color s = source.GetPixelBilinear(u, v);
            const Color d = target_->GetPixel(px, py);
            const float a = s.a + d.a * (1.f - s.a);
            Color out{0, 0, 0, a};
            if (a > 0) {
                out.r = (s.r * s.a + d.r * d.a * (1.f - s.a)) / a;
                out.g = (s.g * s.a + d.g * d.a * (1.f - s.a)) / a;
                out.b = (s.b * s.a + d.b * d.a * (1.f - s.a)) / a;
            }
            target_->SetPixel(px, py, out);
        }
    }
}

}  // namespace engine

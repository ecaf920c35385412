#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/render/camera.h"

namespace engine {

struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // software target, owned
    SDL_Window* window = nullptr;
    struct Cached {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int w = 0, h = 0;
    };
    std::unordered_map<std::uint64_t, Cached> cache;
    std::uint64_t uploads = 0;
    std::vector<SDL_Vertex> vertices;

    ~Impl() {
        for (auto& [id, c] : cache) SDL_DestroyTexture(c.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    SDL_Texture* Upload(const std::shared_ptr<Texture>& t) {
        if (!t || t->width() <= 0 || t->height() <= 0) return nullptr;
        Cached& c = cache[t->id()];
        if (c.texture && c.version == t->version() && c.w == t->width() && c.h == t->height()) return c.texture;
        if (c.texture && (c.w != t->width() || c.h != t->height())) {
            SDL_DestroyTexture(c.texture);
            c.texture = nullptr;
        }
        if (!c.texture) {
            c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width(),
                                          t->height());
            if (!c.texture) return nullptr;
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_SetTextureScaleMode(c.texture,
                                t->filterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        const std::vector<unsigned char> rgba = t->ToRGBA();
        SDL_UpdateTexture(c.texture, nullptr, rgba.data(), t->width() * 4);
        c.source = t;
        c.version = t->version();
        c.w = t->width();
        c.h = t->height();
        ++uploads;
        return c.texture;
    }

    void Purge() {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.source.expired()) {
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    }

    int Width() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return w;
    }
    int Height() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return h;
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                   SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) return nullptr;
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool software) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    // A software renderer draws into the window surface; without this SDL may put a
    // GL texture behind that surface, which is the cost the software path avoids.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl->renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!impl->renderer && !software) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::width() const { return impl_->Width(); }
int Renderer::height() const { return impl_->Height(); }
SDL_Renderer* Renderer::sdl() const { return impl_->renderer; }
size_t Renderer::CachedTextures() const { return impl_->cache.size(); }
std::uint64_t Renderer::Uploads() const { return impl_->uploads; }

void Renderer::Resize(int width, int height) {
    if (!impl_->surface) return;  // a window's renderer follows the window
    if (impl_->surface->w == width && impl_->surface->h == height) return;
    // A new surface needs a new software renderer, and textures belong to the old one.
    for (auto& [id, c] : impl_->cache) SDL_DestroyTexture(c.texture);
    impl_->cache.clear();
    SDL_DestroyRenderer(impl_->renderer);
    SDL_FreeSurface(impl_->surface);
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
}

void Renderer::Clear(Color background) {
    SDL_Renderer* r = impl_->renderer;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const Rect v = Camera::Viewport();
    const int h = impl_->Height();
    const Color32 bg = ToColor32(background);
    SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
    SDL_Rect vr{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(h - v.yMax())),
                static_cast<int>(std::lround(v.width)), static_cast<int>(std::lround(v.height))};
    SDL_RenderFillRect(r, &vr);
    // Untextured geometry blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void Renderer::Draw(const DrawList& list) {
    SDL_Renderer* r = impl_->renderer;
    const Rect view = Camera::Viewport();
    const float ppu = Camera::PixelsPerWorldUnit();
    const float cx = view.center().x, cy = view.center().y;
    const float h = static_cast<float>(impl_->Height());
    auto toScreen = [&](Vec2 w) { return SDL_FPoint{cx + w.x * ppu, h - (cy + w.y * ppu)}; };
    const SDL_Rect viewRect{static_cast<int>(std::lround(view.x)), static_cast<int>(std::lround(h - view.yMax())),
                            static_cast<int>(std::lround(view.width)), static_cast<int>(std::lround(view.height))};
    for (const DrawCommand& c : list.commands()) {
        if (c.vertices.empty()) continue;
        SDL_Rect clip = viewRect;
        if (c.clipped) {
            const SDL_FPoint a = toScreen(c.clip.min()), b = toScreen(c.clip.max());
            SDL_Rect cr{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(b.y)),
                        static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(a.y - b.y))};
            if (!SDL_IntersectRect(&viewRect, &cr, &clip)) continue;
        }
        SDL_RenderSetClipRect(r, &clip);
        SDL_Texture* tex = c.texture ? impl_->Upload(c.texture) : nullptr;
        if (c.texture && !tex) continue;
        auto& vs = impl_->vertices;
        vs.resize(c.vertices.size());
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            const DrawVertex& d = c.vertices[i];
            const Color32 col = ToColor32(d.color);
            vs[i].position = toScreen(d.position);
            vs[i].color = SDL_Color{col.r, col.g, col.b, col.a};
            vs[i].tex_coord = SDL_FPoint{d.uv.x, 1.f - d.uv.y};  // rows are stored top-down
        }
        SDL_RenderGeometry(r, tex, vs.data(), static_cast<int>(vs.size()), nullptr, 0);
    }
    SDL_RenderSetClipRect(r, nullptr);
    impl_->Purge();
}

void Renderer::Present() {
    if (impl_->window) SDL_RenderPresent(impl_->renderer);
}

std::shared_ptr<Texture> Renderer::ReadPixels() {
    const int w = impl_->Width(), h = impl_->Height();
    auto out = std::make_shared<Texture>(w, h, TextureFormat::RGBA32);
    std::vector<unsigned char> rows(static_cast<size_t>(w) * h * 4);
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), w * 4) != 0) return nullptr;
    // Both are top-down row orders.
    auto& raw = out->MutableRawData();
    std::memcpy(raw.data(), rows.data(), rows.size());
    for (size_t i = 3; i < raw.size(); i += 4) raw[i] = 255;  // the screen is opaque
    return out;
}

Status Renderer::WritePNG(const std::string& file) {
    auto pixels = ReadPixels();
    if (!pixels) return Status::Fail(std::string("cannot read the screen: ") + SDL_GetError());
    return pixels->WritePNG(file);
}

}  // namespace engine

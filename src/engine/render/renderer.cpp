#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "engine/platform/memory.h"
#include "engine/render/camera.h"

namespace engine {

struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // software target, owned
    SDL_Window* window = nullptr;
    struct Cached {
        // Weak, so the cache does not keep a texture alive; Purge drops the entry once its owners
        // are gone.
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int w = 0, h = 0;
        bool opaque = false;  // every texel has full alpha
    };
    std::unordered_map<std::uint64_t, Cached> cache;
    std::uint64_t uploads = 0;
    // Scratch space refilled for each command, kept here so its memory is reused.
    std::vector<SDL_Vertex> vertices;

    // The CPU renderer stretches, tints and blends a copy per pixel on every draw
    // (about 16 ns a pixel). A copy already stretched and tinted, at its on-screen
    // size, goes through the plain alpha blitter instead, like a text's picture.
    bool software = false;
    struct ScaledKey {
        std::uint64_t id, version;
        int sx, sy, sw, sh, dw, dh;
        std::uint32_t rgba;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledHash {
        std::size_t operator()(const ScaledKey& k) const {
            std::uint64_t h = k.id * 1099511628211ull ^ k.version;
            // The cast back to 32 bits matters for rgba, which turns negative as an int when red
            // is 128 or more; widened directly, it would fill the upper half of the hash with
            // ones.
            for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, static_cast<int>(k.rgba)})
                h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211ull;
            return static_cast<std::size_t>(h);
        }
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled;
    std::size_t scaledPixels = 0;
    // Pixels of textures and copies destroyed since memory was last given back.
    std::size_t freedPixels = 0;
    std::uint64_t drawCount = 0;
    // Set while one area is redrawn: every command is clipped to it.
    const PixelRect* only = nullptr;
    bool exact = true;

    // The order matters: textures go before the renderer they belong to, and the renderer before
    // the surface it draws into.
    ~Impl() {
        DropScaled();
        for (auto& [id, c] : cache) SDL_DestroyTexture(c.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // Gives the SDL texture for t, or null when t is missing, has no area or cannot be created.
    // New contents of the same size are written into the existing SDL texture; a new size needs a
    // new one.
    SDL_Texture* Upload(const std::shared_ptr<Texture>& t) {
        if (!t || t->width() <= 0 || t->height() <= 0) return nullptr;
        // This adds an entry even if creation then fails. Such a new entry has no source, so Purge
        // takes it for expired and removes it.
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
        c.opaque = true;
        // Looks at the alpha bytes (3, 7, 11 and so on) and stops at the first that is not 255.
        // DrawRect uses the result to skip blending.
        for (std::size_t i = 3; i < rgba.size() && c.opaque; i += 4) c.opaque = rgba[i] == 255;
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
                freedPixels += static_cast<std::size_t>(it->second.w) * it->second.h;
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
        // Copies not drawn for a while (a screen left, a fade over) go.
        for (auto it = scaled.begin(); it != scaled.end();) {
            if (drawCount - it->second.lastUsed > 30 || !cache.count(it->first.id)) {
                scaledPixels -= static_cast<std::size_t>(it->first.dw) * it->first.dh;
                freedPixels += static_cast<std::size_t>(it->first.dw) * it->first.dh;
                SDL_DestroyTexture(it->second.texture);
                it = scaled.erase(it);
            } else {
                ++it;
            }
        }
        // A screen left or a fade over frees megabytes at once (a copy is up to
        // a screen's size); the allocator would keep them for good. Now and then
        // too while the picture changes: a new screen's set-up frees its
        // scratch (decoded files, parsed scenes) bit by bit.
        if (freedPixels >= kGiveBackPixels || drawCount - lastGiveBack >= kGiveBackDraws) {
            platform::ReturnFreedMemory();
            freedPixels = 0;
            lastGiveBack = drawCount;
        }
    }
    static constexpr std::size_t kGiveBackPixels = std::size_t{1} << 20;
    static constexpr std::uint64_t kGiveBackDraws = 180;
    std::uint64_t lastGiveBack = 0;

    void DropScaled() {
        for (auto& [k, s] : scaled) SDL_DestroyTexture(s.texture);
        scaled.clear();
        scaledPixels = 0;
    }

    // `source` stretched to dw × dh and tinted once, through the renderer's own
    // scaler and blitter.
    SDL_Texture* ScaledCopy(const Cached& source, std::uint64_t id, const SDL_Rect& src, int dw, int dh, SDL_Color tint) {
        const std::uint32_t rgba = static_cast<std::uint32_t>(tint.r) << 24 | static_cast<std::uint32_t>(tint.g) << 16 |
                                   static_cast<std::uint32_t>(tint.b) << 8 | tint.a;
        const ScaledKey key{id, source.version, src.x, src.y, src.w, src.h, dw, dh, rgba};
        if (auto it = scaled.find(key); it != scaled.end()) {
            it->second.lastUsed = drawCount;
            return it->second.texture;
        }
        // Two screens' worth (fades make a copy a frame). Past that, the copies this
        // frame has not drawn make room, least recently drawn first: whether a
        // picture goes through its copy must not depend on what was shown before,
        // or two frames of the same list would differ. Only a frame that needs
        // more than the budget itself draws the rest as is.
        const std::size_t budget = std::max<std::size_t>(std::size_t{2} * Width() * Height(), 1 << 20);
        const std::size_t need = static_cast<std::size_t>(dw) * dh;
        while (scaledPixels + need > budget) {
            auto oldest = scaled.end();
            for (auto it = scaled.begin(); it != scaled.end(); ++it)
                if (it->second.lastUsed < drawCount && (oldest == scaled.end() || it->second.lastUsed < oldest->second.lastUsed))
                    oldest = it;
            if (oldest == scaled.end()) return nullptr;
            scaledPixels -= static_cast<std::size_t>(oldest->first.dw) * oldest->first.dh;
            freedPixels += static_cast<std::size_t>(oldest->first.dw) * oldest->first.dh;
            SDL_DestroyTexture(oldest->second.texture);
            scaled.erase(oldest);
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, dw, dh);
        if (!t) return nullptr;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_Rect clip;
        const bool clipped = SDL_RenderIsClipEnabled(renderer);
        SDL_RenderGetClipRect(renderer, &clip);
        SDL_SetRenderTarget(renderer, t);
        SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(source.texture, tint.a);
        const SDL_Rect whole{0, 0, dw, dh};
        SDL_RenderCopy(renderer, source.texture, &src, &whole);
        SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer, previous);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        scaled[key] = {t, drawCount};
        scaledPixels += static_cast<std::size_t>(dw) * dh;
        return t;
    }

    // A recognised rectangle: dst in output pixels, not yet rounded, and src in whole texels, left
    // empty for a plain fill.
    struct RectDraw {
        SDL_FRect dst;
        SDL_Rect src;
        SDL_Color color;
    };

    // An axis-aligned quad of one colour (vertices bl, tl, tr, bl, tr, br): a fill,
    // or a copy of a whole-texel source rectangle. Nothing when the six vertices
    // are something else.
    static std::optional<RectDraw> AsRect(const SDL_Vertex* v, const Cached* tex) {
        // Position and uv only; colours are compared further down, across all six vertices.
        auto same = [](const SDL_Vertex& a, const SDL_Vertex& b) {
            return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
                   a.tex_coord.y == b.tex_coord.y;
        };
        if (!same(v[0], v[3]) || !same(v[2], v[4])) return std::nullopt;
        const SDL_Vertex &bl = v[0], &tl = v[1], &tr = v[2], &br = v[5];
        // The comparison is exact, so a quad turned even slightly fails it and is drawn as
        // triangles.
        if (bl.position.x != tl.position.x || tr.position.x != br.position.x || tl.position.y != tr.position.y ||
            bl.position.y != br.position.y)
            return std::nullopt;
        for (int i = 1; i < 6; ++i)
            if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return std::nullopt;
        const SDL_Color col = v[0].color;
        // Screen y runs down here, so the bottom edge has the larger y. Mirrored and flat quads
        // give a size of zero or less and are left to the triangle path.
        const SDL_FRect dst{tl.position.x, tl.position.y, tr.position.x - tl.position.x, bl.position.y - tl.position.y};
        if (dst.w <= 0 || dst.h <= 0) return std::nullopt;
        if (!tex) return RectDraw{dst, {}, col};
        if (tl.tex_coord.x != bl.tex_coord.x || tr.tex_coord.x != br.tex_coord.x || tl.tex_coord.y != tr.tex_coord.y ||
            bl.tex_coord.y != br.tex_coord.y)
            return std::nullopt;
        // The source must be whole texels, the way a copy takes it.
        const float fx = tl.tex_coord.x * tex->w, fy = tl.tex_coord.y * tex->h;
        // On a texture 256 wide, u from 0.25 to 0.5 gives fx = 64 and fw = 64, a whole-texel
        // source. With u starting at 0.251, fx is 64.256, too far from 64, and the quad goes as
        // triangles. Mirrored uv give a negative size and are turned away as well.
        const float fw = (tr.tex_coord.x - tl.tex_coord.x) * tex->w, fh = (bl.tex_coord.y - tl.tex_coord.y) * tex->h;
        const SDL_Rect src{static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)),
                           static_cast<int>(std::lround(fw)), static_cast<int>(std::lround(fh))};
        constexpr float kTexel = 1e-3f;
        if (src.w <= 0 || src.h <= 0 || std::fabs(fx - src.x) > kTexel || std::fabs(fy - src.y) > kTexel ||
            std::fabs(fw - src.w) > kTexel || std::fabs(fh - src.h) > kTexel)
            return std::nullopt;
        return RectDraw{dst, src, col};
    }

    void DrawRect(const RectDraw& d, const Cached* tex, std::uint64_t id) {
        const SDL_Color col = d.color;
        // The pixels whose centres lie inside, as the triangle rasteriser covers them.
        auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
        const int x0 = edge(d.dst.x), y0 = edge(d.dst.y), x1 = edge(d.dst.x + d.dst.w), y1 = edge(d.dst.y + d.dst.h);
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        if (!tex) {
            SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
            SDL_SetRenderDrawBlendMode(renderer, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderFillRect(renderer, &dst);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            return;
        }
        const SDL_Rect& src = d.src;
        SDL_Texture* drawn = tex->texture;
        SDL_Rect from = src;
        SDL_Color mod = col;
        const int dw = dst.w, dh = dst.h;
        const bool tinted = col.r != 255 || col.g != 255 || col.b != 255 || col.a != 255;
        if (software && (dw != src.w || dh != src.h || tinted)) {
            if (SDL_Texture* s = ScaledCopy(*tex, id, src, dw, dh, col)) {
                drawn = s;
                from = {0, 0, dw, dh};
                mod = {255, 255, 255, 255};
            } else if (only && (dw != src.w || dh != src.h)) {
                exact = false;  // a cut stretch samples other texels than a whole one
            }
        }
        // Opaque pictures are copied, not blended.
        const bool opaque = tex->opaque && col.a == 255;
        SDL_SetTextureBlendMode(drawn, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(drawn, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(drawn, mod.a);
        SDL_RenderCopy(renderer, drawn, &from, &dst);
        if (drawn == tex->texture) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    }

    // Asked of SDL at each call, so a resized window is seen at once; the size is in output
    // pixels, not window points.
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

// Null when the surface or the renderer cannot be made; whatever was made by then is freed by
// Impl's destructor.
std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                   SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) return nullptr;
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) return nullptr;
    impl->software = true;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool software) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    // A software renderer draws into the window surface; without this SDL may put a
    // GL texture behind that surface, which is the cost the software path avoids.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl->renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    // Without an accelerated driver, the software one is tried before giving up.
    if (!impl->renderer && !software) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return nullptr;
    SDL_RendererInfo info{};
    // Asked of the renderer that was actually made, since the fallback may have produced a
    // software one though none was requested.
    impl->software = SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::width() const { return impl_->Width(); }
int Renderer::height() const { return impl_->Height(); }
SDL_Renderer* Renderer::sdl() const { return impl_->renderer; }
size_t Renderer::CachedTextures() const { return impl_->cache.size(); }
std::uint64_t Renderer::Uploads() const { return impl_->uploads; }

// Affects only the off-screen target. When the size changes, the SDL renderer is replaced, so a
// pointer taken earlier from sdl() must not be used afterwards, and each texture is uploaded again
// when next drawn.
void Renderer::Resize(int width, int height) {
    if (!impl_->surface) return;  // a window's renderer follows the window
    if (impl_->surface->w == width && impl_->surface->h == height) return;
    // A new surface needs a new software renderer, and textures belong to the old one.
    impl_->DropScaled();
    for (auto& [id, c] : impl_->cache) SDL_DestroyTexture(c.texture);
    impl_->cache.clear();
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(impl_->renderer);
    SDL_FreeSurface(impl_->surface);
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
}

void Renderer::Clear(Color background) {
    SDL_Renderer* r = impl_->renderer;
    if (impl_->only) {
        const SDL_Rect area{impl_->only->x0, impl_->only->y0, impl_->only->x1 - impl_->only->x0,
                            impl_->only->y1 - impl_->only->y0};
        SDL_RenderSetClipRect(r, &area);
    } else {
        SDL_RenderSetClipRect(r, nullptr);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    if (impl_->only)
        SDL_RenderFillRect(r, nullptr);  // a clear would ignore the clip
    else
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
    const PixelRect* only = impl_->only;
    const FrameKey key{{}, impl_->Width(), impl_->Height(), view, ppu};
    for (const DrawCommand& c : list.commands()) {
        if (c.vertices.empty() && !c.mesh) continue;
        if (only && !DamageTracker::Bounds(c, key).Overlaps(*only)) continue;
        SDL_Rect clip = viewRect;
        if (c.clipped) {
            const SDL_FPoint a = toScreen(c.clip.min()), b = toScreen(c.clip.max());
            SDL_Rect cr{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(b.y)),
                        static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(a.y - b.y))};
            if (!SDL_IntersectRect(&viewRect, &cr, &clip)) continue;
        }
        if (only) {
            const SDL_Rect area{only->x0, only->y0, only->x1 - only->x0, only->y1 - only->y0};
            SDL_Rect cut;
            if (!SDL_IntersectRect(&clip, &area, &cut)) continue;
            clip = cut;
        }
        SDL_RenderSetClipRect(r, &clip);
        if (c.mesh) {
            // One colour through the placement, straight to the triangle rasteriser.
            const Color32 col = ToColor32(c.meshColor);
            const SDL_Color sc{col.r, col.g, col.b, col.a};
            const auto& src = c.mesh->vertices();
            auto& vs = impl_->vertices;
            vs.resize(src.size());
            const Vec2 k{c.placement.scale.x * ppu, c.placement.scale.y * ppu};
            const Vec2 o{cx + c.placement.offset.x * ppu, h - (cy + c.placement.offset.y * ppu)};
            // Triangles wholly outside the clip go before SDL sees them: its
            // rasteriser spends as long setting up a triangle it then clips
            // away as one it fills (a zoomed map is mostly off screen).
            const float x0 = static_cast<float>(clip.x) - 1, y0 = static_cast<float>(clip.y) - 1;
            const float x1 = static_cast<float>(clip.x + clip.w) + 1, y1 = static_cast<float>(clip.y + clip.h) + 1;
            size_t kept = 0;
            for (size_t i = 0; i + 2 < src.size(); i += 3) {
                SDL_FPoint p[3];
                for (int j = 0; j < 3; ++j) p[j] = SDL_FPoint{o.x + src[i + j].x * k.x, o.y - src[i + j].y * k.y};
                if ((p[0].x < x0 && p[1].x < x0 && p[2].x < x0) || (p[0].x > x1 && p[1].x > x1 && p[2].x > x1) ||
                    (p[0].y < y0 && p[1].y < y0 && p[2].y < y0) || (p[0].y > y1 && p[1].y > y1 && p[2].y > y1))
                    continue;
                for (int j = 0; j < 3; ++j) vs[kept++] = SDL_Vertex{p[j], sc, SDL_FPoint{0, 0}};
            }
            vs.resize(kept);
            if (kept == 0) continue;
            // An opaque mesh is filled, not blended: the CPU renderer blends a
            // triangle through a temporary surface of its own, twenty times slower.
            if (sc.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(r, nullptr, vs.data(), static_cast<int>(vs.size()), nullptr, 0);
            if (sc.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            continue;
        }
        SDL_Texture* tex = c.texture ? impl_->Upload(c.texture) : nullptr;
        if (c.texture && !tex) continue;
        const Impl::Cached* cached = c.texture ? &impl_->cache[c.texture->id()] : nullptr;
        auto& vs = impl_->vertices;
        vs.resize(c.vertices.size());
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            const DrawVertex& d = c.vertices[i];
            const Color32 col = ToColor32(d.color);
            vs[i].position = toScreen(d.position);
            vs[i].color = SDL_Color{col.r, col.g, col.b, col.a};
            vs[i].tex_coord = SDL_FPoint{d.uv.x, 1.f - d.uv.y};  // rows are stored top-down
        }
        // Rectangles go as fills and copies; whatever else is drawn as triangles,
        // in order, so overlapping draws keep their stacking.
        size_t pending = 0;  // first vertex not drawn yet
        auto flush = [&](size_t end) {
            if (end > pending)
                SDL_RenderGeometry(r, tex, vs.data() + pending, static_cast<int>(end - pending), nullptr, 0);
        };
        const std::uint64_t id = c.texture ? c.texture->id() : 0;
        for (size_t i = 0; i + 6 <= vs.size(); i += 6) {
            const auto rect = Impl::AsRect(vs.data() + i, cached);
            if (!rect) continue;
            flush(i);
            impl_->DrawRect(*rect, cached, id);
            pending = i + 6;
        }
        flush(vs.size());
    }
    SDL_RenderSetClipRect(r, nullptr);
    if (!only) {
        ++impl_->drawCount;
        impl_->Purge();
    }
}

// An off-screen surface already holds the finished pixels, so only a window has something to show.
void Renderer::Present() {
    if (impl_->window) SDL_RenderPresent(impl_->renderer);
}

bool Renderer::KeepsPicture() const { return impl_->software; }

bool Renderer::Redraw(const DrawList& list, Color background, const std::vector<PixelRect>& areas) {
    impl_->exact = true;
    for (const PixelRect& area : areas) {
        impl_->only = &area;
        Clear(background);
        Draw(list);
    }
    impl_->only = nullptr;
    ++impl_->drawCount;
    impl_->Purge();
    return impl_->exact;
}

void Renderer::Present(const std::vector<PixelRect>& areas) {
    if (!impl_->window) return;
    if (!impl_->software) {
        SDL_RenderPresent(impl_->renderer);
        return;
    }
    // The CPU renderer draws into the window's own surface: only the changed
    // parts go to the display.
    SDL_RenderFlush(impl_->renderer);
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const PixelRect& a : areas) rects.push_back({a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
    if (SDL_UpdateWindowSurfaceRects(impl_->window, rects.data(), static_cast<int>(rects.size())) != 0)
        SDL_RenderPresent(impl_->renderer);
}

// Copies the output into a new texture, or gives null when SDL cannot read it. On a window this
// belongs before Present, as SDL does not promise to keep the back buffer after it.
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

// SDL's error text is fetched right after the failed read, before another SDL call can replace it.
Status Renderer::WritePNG(const std::string& file) {
    auto pixels = ReadPixels();
    if (!pixels) return Status::Fail(std::string("cannot read the screen: ") + SDL_GetError());
    return pixels->WritePNG(file);
}

}  // namespace engine

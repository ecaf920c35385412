/*
 * Lets the player scrape a film off the question's picture and charges coins for the area
 * uncovered. Begin lays the film under the picture and builds a mask texture whose alpha decides
 * where the picture shows. Update turns pointer movement into strokes, and DrawOnMask stamps the
 * pen along them, checking the purse before it changes a pixel. The counts of pixels, paid units
 * and flakes all follow from the fully opaque mask pixels, so Begin can rebuild them from a stored
 * mask. The mask is saved with the session's data, on quitting and on destruction.
 */
#include "play/erasure_manager.h"

#include <algorithm>
#include <cmath>

#include "core/game_controller.h"
#include "core/sounds_controller.h"
#include "core/texture_scaler.h"
#include "core/ui_utils.h"
#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gfx/sprite.h"
#include "engine/render/camera.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "play/reveal_picture.h"
#include "play/utils.h"
#include "play/education.h"
#include "play/play_session.h"

namespace quiz {

namespace {

constexpr int kMaxFlakesPerStamp = 3;

std::shared_ptr<engine::Texture> RoundPen() {
    // Used when the settings name no pen: a disc 64 pixels across.
    auto t = std::make_shared<engine::Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The middle of 64 pixels lies between 31 and 32, hence 31.5. On row 31 the pixel at x
            // = 2 is 29.5 away and opaque, the one at x = 1 is 30.5 away and clear.
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const std::uint8_t a = dx * dx + dy * dy <= 30.f * 30.f ? 255 : 0;
            t->SetPixel32(x, y, {255, 255, 255, a});
        }
    return t;
}

// A mask still on its way to the disk is read from the write itself, so a
// question shown again at once never waits for the writer thread.
std::shared_ptr<engine::Texture> ReadMask(const std::string& file) {
    std::vector<unsigned char> bytes;
    if (auto pending = engine::FileWriter::PendingText(file)) {
        bytes.assign(pending->begin(), pending->end());
    } else {
        auto stored = engine::Files::ReadAllBytes(file);
        if (!stored.ok()) return nullptr;
        bytes = std::move(*stored);
    }
    auto tex = engine::Texture::Decode(bytes, file);
    // A file that can't be read and one that can't be decoded both give null; Begin then logs a
    // warning and leaves the film whole.
    return tex.ok() ? *tex : nullptr;
}

// Byte offset of a pixel's alpha in the raw RGBA data, where rows are stored in the reverse order
// of y. In a texture 4 wide and 3 high, pixel (1, 0) gives (2 * 4 + 1) * 4 + 3 = 39.
std::size_t AlphaAt(int width, int height, int x, int y) {
    return (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3;
}

}  // namespace

// The name comes from the level's data, so one that is empty or holds "..", a separator, a colon
// or a control character gives an empty path. Begin and SaveMask both refuse to use a mask file
// then.
std::string ErasureManager::MaskPath(const std::string& directoryName) {
    const bool unsafe = directoryName.empty() || directoryName.find("..") != std::string::npos ||
                        directoryName.find_first_of("/\\:") != std::string::npos ||
                        std::any_of(directoryName.begin(), directoryName.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 32; });
    if (unsafe) {
        engine::Log::Error("Mask file name refused: \"" + directoryName + "\" would leave the data folder");
        return {};
    }
    return engine::DataFolder::Combine(directoryName + kMaskSuffix);
}

// The order of steps matters: PrepareFilm needs taskImage, PreparePen needs the image size, and
// UnitsFor needs the unit size that PreparePen sets. A return before the end never starts the
// routine that sets ready_.
void ErasureManager::Begin(PlaySession& session, const RevealParts& parts, const LevelInfo& data) {
    session.parts.erasure = this;
    session_ = &session;
    pay_ = parts.pay;
    huskTemplate = UiUtils::CreateFromTemplate("Husk");
    frontendController = parts.screen;
    taskImage = parts.picture ? parts.picture : GetComponent<engine::Image>();
    engine::Image* picture = taskImage.get();
    if (!picture || !picture->sprite() || !picture->sprite()->texture()) {
        engine::Log::Error("Erasure mode: the question has no picture");
        return;
    }

    std::string penPath;
    if (auto* gc = GameController::Instance(); gc && gc->IsSettingsReady()) {
        penPath = gc->Pen();
        huskFrequency = static_cast<float>(gc->HuskFrequnecy());
        brushFrequency = gc->PenFrequnecy();
    }
    // This is the step along a stroke segment in DrawOnMask, where zero would never reach the end.
    // 0.01 gives about 101 stamps per segment, 1 gives just its two ends.
    if (!(brushFrequency > 0.01f && brushFrequency <= 1.f)) brushFrequency = std::clamp(brushFrequency, 0.01f, 1.f);
    if (!penPath.empty())
        if (auto s = engine::Resources::Load<engine::Sprite>(penPath)) penTexture = s->texture();
    if (!penTexture) penTexture = RoundPen();

    PrepareFilm();
    ShowPriceTag(parts, session.question.GetHintPrice(Hint::erasure));
    path = MaskPath(data.directoryName);
    // The handler captures this, so the connection must be dropped when the component goes.
    saveHook_ = session.OnDataSave.Connect([this](const LevelInfo& info) { SavePNG(info); });
    if (auto tpl = UiUtils::CreateFromTemplate("Spatula")) {
        engine::GameObject* parent = picture->gameObject()->parent();
        spatula = tpl->Instantiate(parent ? parent : picture->gameObject());
        if (spatula) spatula->SetActive(false);
    }
    huskPool.clear();

    // The film takes the touches; the picture over it only shows through.
    picture->SetRaycastTarget(false);
    maskMaterial = std::make_shared<engine::Material>(engine::MaterialEffect::AlphaMask, "Film");
    picture->SetMaterial(maskMaterial);
    imageWidth = picture->sprite()->texture()->width();
    imageHeight = picture->sprite()->texture()->height();
    PreparePen(*penTexture);

    maskTexture = std::make_shared<engine::Texture>(imageWidth, imageHeight);
    // Alpha 0 everywhere means the film is whole.
    maskTexture->Fill({0, 0, 0, 0});
    if (!data.maskPath.empty()) {
        // Only the path built from this question's own directory name is accepted; with another
        // one the question starts with a whole film.
        if (path.empty() || data.maskPath != path) {
            engine::Log::Error("Mask file refused: " + data.maskPath);
        } else if (auto loaded = ReadMask(path); loaded) {
            auto mask = loaded;
            if (mask->width() != imageWidth || mask->height() != imageHeight)
                TextureScaler::Point(*mask, imageWidth, imageHeight);
            // Only alpha matters; the copy is always RGBA.
            for (int y = 0; y < imageHeight; ++y)
                for (int x = 0; x < imageWidth; ++x) maskTexture->SetPixel32(x, y, mask->GetPixel32(x, y));
        } else {
            engine::Log::Warning("Mask not read: " + path);
        }
    }
    maskTexture->Apply();
    maskMaterial->SetTexture("_Alpha", maskTexture);
    // What the mask shows was paid for, the last unit begun included.
    pixelsCounter = UncoveredPixels();
    stepsPaid = UnitsFor(pixelsCounter);
    // Flakes for area scraped earlier count as already shed, otherwise the first stamp on a
    // restored mask would owe all of them at once.
    huskSteps = pixelsForHusk > 0 ? pixelsCounter / pixelsForHusk : 0;
    // Taken after the mask is filled in, so restoring it doesn't count as a change to save.
    savedVersion_ = maskTexture->version();
    StartRoutine(StartRoutine_());
}

void ErasureManager::ShowPriceTag(const RevealParts& parts, std::int32_t price) {
    // The film's price shows before the first stroke takes it, where the other
    // modes show theirs. It is a tag, not a button: the film is scraped on the picture.
    parts.ShowAction(engine::Resources::Load<engine::Sprite>("_ui/spatula"));
    RevealPicture::ShowPrice(parts.actionPrice, price);
    if (!parts.action) return;
    parts.action->onClick.RemoveAllListeners();
    parts.action->SetEnabled(false);
}

// Finds or creates the film object, fits it to the shown picture and gives it the collider that
// Update tests. An existing child named "Film" and its components are reused, so a second run adds
// no duplicates.
void ErasureManager::PrepareFilm() {
    engine::Image* picture = taskImage.get();
    engine::GameObject* parent = picture->gameObject()->parent();
    if (!parent || !parent->rectTransform()) return;
    engine::GameObject* film = parent->FindChild("Film");
    if (!film) film = engine::GameObject::Create("Film", parent, true);
    // Under the picture: what the mask lets through is the picture, the rest is film.
    int index = 0;
    // The film itself is left out of the count because moving it shifts the siblings behind it.
    // With the order film, a, picture the index is 1, which gives a, film, picture.
    for (engine::GameObject* c : parent->children()) {
        if (c == picture->gameObject()) break;
        if (c != film) ++index;
    }
    film->SetSiblingIndex(index);
    // MaskPoint measures against this same rectangle, so film and mask cover the same area.
    const engine::Rect shown = RevealPicture::ShownWorldRect(*picture);
    const engine::Vec3 a = parent->transform().InverseTransformPoint({shown.xMin(), shown.yMin(), 0});
    const engine::Vec3 b = parent->transform().InverseTransformPoint({shown.xMax(), shown.yMax(), 0});
    auto* rt = film->rectTransform();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    const engine::Rect pr = parent->rectTransform()->rect();
    // With both anchors in the middle, the position counts from the parent's centre, while a and b
    // are in its local space. If the parent's rectangle runs from 0 to 200 and the film's middle
    // is at 150, the result is 50.
    rt->SetAnchoredPosition(engine::Vec2{(a.x + b.x) / 2, (a.y + b.y) / 2} - pr.center());
    // The corners can swap sides under a mirrored parent; the size must stay positive.
    rt->SetSizeDelta({std::abs(b.x - a.x), std::abs(b.y - a.y)});
    auto* image = film->GetComponent<engine::Image>();
    if (!image) image = film->AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::Load<engine::Sprite>("_ui/film"));
    image->SetRaycastTarget(true);
    auto* box = film->GetComponent<engine::BoxCollider2D>();
    if (!box) box = film->AddComponent<engine::BoxCollider2D>();
    box->autoSizeToRect = true;
    colliderBox = box;
    erasureCanvas = film;
    film->SetActive(true);
}

// Scales the pen to the picture and derives the price unit from it. A pen 64 pixels wide becomes
// 32 on a picture 480 wide. The clamp keeps it between one pixel and the picture's size, which
// DrawOnMask relies on.
void ErasureManager::PreparePen(const engine::Texture& pen) {
    // The pen is drawn for a picture 960 pixels across.
    const int w = std::clamp(pen.width() * std::max(1, imageWidth) / 960, 1, std::max(1, imageWidth));
    const int h = std::clamp(pen.height() * std::max(1, imageHeight) / 960, 1, std::max(1, imageHeight));
    // Scaling works on a copy, because the pen may be the texture of a loaded sprite.
    eraser = std::make_shared<engine::Texture>(pen.width(), pen.height());
    for (int y = 0; y < pen.height(); ++y)
        for (int x = 0; x < pen.width(); ++x) eraser->SetPixel32(x, y, pen.GetPixel32(x, y));
    if (w != pen.width() || h != pen.height()) TextureScaler::Bilinear(*eraser, w, h);
    pencil = eraser->GetPixels32();
    eraserWidth = eraser->width();
    eraserHeight = eraser->height();
    // Counted after scaling, since blending can leave fewer fully opaque pixels at the edge. A pen
    // with 700 of them makes a unit of 70000 uncovered pixels.
    const auto opaque = std::count_if(pencil.begin(), pencil.end(), [](engine::Color32 c) { return c.a == 255; });
    pixelsToPay = static_cast<std::int32_t>(100 * opaque);
    if (pixelsToPay <= 0) {
        engine::Log::Warning("The pen has no fully opaque pixel; every 100 uncovered pixels are one price unit");
        pixelsToPay = 100;
    }
    // huskFrequency is the number of flakes per price unit: 70000 pixels at a frequency of 20 shed
    // one flake every 3500 pixels. Zero turns flakes off.
    pixelsForHusk = huskFrequency > 0 ? static_cast<std::int32_t>(std::lrint(static_cast<float>(pixelsToPay) / huskFrequency)) : 0;
}

engine::Routine ErasureManager::StartRoutine_() {
    co_await engine::WaitUntil([self = engine::Ref<ErasureManager>(this)] {
        auto* screen = self ? self->frontendController.get() : nullptr;
        return !screen || screen->IsImageReady();
    });
    // Update ignores the pointer until this is set, so nothing can be scraped or charged before
    // the picture is ready. A missing screen ends the wait as well.
    ready_ = true;
    if (taskImage)
        Education::TryToEducate(LocalizationItemType::education_erasure, taskImage->gameObject());
}

// Touch goes before the mouse, and only the first touch counts. One that has just ended is still
// in the touch count, so its phase decides whether it is held.
bool ErasureManager::PointerHeld(engine::Vec2& screen) const {
    if (engine::Input::touchCount() > 0) {
        const engine::Touch t = engine::Input::GetTouch(0);
        screen = t.position;
        return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
    }
    if (engine::Input::GetMouseButton(0)) {
        screen = engine::Input::mousePosition();
        return true;
    }
    return false;
}

void ErasureManager::Update() {
    if (!ready_ || !taskImage || !colliderBox || !maskTexture) return;
    engine::Vec2 screen;
    // A pause counts as letting go. If the pointer is still down afterwards, it is judged as a new
    // press.
    if (!PointerHeld(screen) || PlaySession::Of(*gameObject()).question.isPaused) {
        if (pressed_) Release();
        return;
    }
    usingTouch_ = engine::Input::touchCount() > 0;
    const engine::Vec3 w = engine::Camera::ScreenToWorldPoint(screen);
    currentPosition = {w.x, w.y, 0};
    if (!pressed_) {
        // A stroke begins only on the picture, with nothing over it.
        pressed_ = true;
        const bool onBox = engine::Physics2D::OverlapPoint({w.x, w.y}) == colliderBox.get();
        // The collider can't tell what is drawn over it, so the topmost canvas object must also be
        // the film or the picture. The answer holds until Release: a press that began on a button
        // doesn't turn into a stroke by sliding onto the picture.
        const engine::GameObject* top = engine::EventSystem::RaycastTop(engine::Input::ScreenToCanvas(screen));
        erasureStarted = onBox && top && (top == erasureCanvas.get() || top == taskImage->gameObject());
    }
    if (!erasureStarted) return;
    moveToPoint = usingTouch_ ? currentPosition + penOffest : currentPosition;
    // Tested again because the touch offset can put the pen outside the picture. Leaving it
    // forgets the last point, so coming back doesn't scrape a line from the exit to the entry.
    if (engine::Physics2D::OverlapPoint({moveToPoint.x, moveToPoint.y}) == colliderBox.get())
        TryToDraw();
    else
        tempPoint.reset();
    if (spatula && spatula->activeSelf()) spatula->transform().SetPosition(moveToPoint);
}

void ErasureManager::Release() {
    pressed_ = false;
    erasureStarted = false;
    // The next press may try the purse again.
    strokeRefused_ = false;
    tempPoint.reset();
    if (spatula) spatula->SetActive(false);
}

void ErasureManager::TryToDraw() {
    if (strokeRefused_) return;
    // The first point of a stroke is stamped too, so a tap scrapes a spot the
    // size of the pen; after that only movement scrapes more.
    const bool first = !tempPoint;
    if (!first && tempPoint->x == moveToPoint.x && tempPoint->y == moveToPoint.y) return;
    // The price check is per stamp (DrawOnMask): scraping inside a unit already
    // paid for goes on with an empty purse.
    if (spatula && !spatula->activeSelf()) {
        spatula->SetActive(true);
        spatula->transform().SetPosition(moveToPoint);
    }
    // For a first point both ends are equal: the first stamp scrapes, and the others at the same
    // spot find nothing left to change.
    DrawOnMask(first ? moveToPoint : *tempPoint, moveToPoint);
    tempPoint = moveToPoint;
}

// Converts a world point to mask pixels by its share of the shown picture: a quarter of the way
// across a mask 960 wide is x = 240. Points outside are not clamped here, and an empty rectangle
// gives the origin instead of a division by zero.
engine::Vec2 ErasureManager::MaskPoint(engine::Vec2 world) const {
    if (!taskImage) return {0, 0};
    const engine::Rect r = RevealPicture::ShownWorldRect(*taskImage);
    if (r.width <= 0 || r.height <= 0) return {0, 0};
    return {(world.x - r.x) / r.width * static_cast<float>(imageWidth),
            (world.y - r.y) / r.height * static_cast<float>(imageHeight)};
}

// Each stamp makes two passes over the pen. The first only counts what would change, the second
// writes it, and the purse is checked in between, so a refused stamp leaves the mask as it was.
void ErasureManager::DrawOnMask(engine::Vec3 from, engine::Vec3 to) {
    // A pen larger than the picture would turn the bounds of the clamps below upside down.
    if (!maskTexture || pencil.empty() || eraserWidth > imageWidth || eraserHeight > imageHeight) return;
    const int w = imageWidth, h = imageHeight;
    const std::vector<unsigned char>& view = maskTexture->RawData();
    // The small tolerance lets the last step count despite rounding in the repeated additions, and
    // min keeps it from passing the end. A step of 0.25 stamps at 0, 0.25, 0.5, 0.75 and 1.
    for (float t = 0; t <= 1.f + 1e-4f && !strokeRefused_; t += brushFrequency) {
        const engine::Vec3 p = from + (to - from) * std::min(t, 1.f);
        const engine::Vec2 at = MaskPoint({p.x, p.y});
        // The pen is centred on the point and kept inside the picture.
        const int ox = std::clamp(static_cast<int>(std::lrint(at.x - static_cast<float>(eraserWidth) / 2)), 0, w - eraserWidth);
        // The whole pen moves inward at an edge instead of being cut off: a pen 60 high centred on
        // y = 10 would start at -20 and starts at 0.
        const int oy = std::clamp(static_cast<int>(std::lrint(at.y - static_cast<float>(eraserHeight) / 2)), 0, h - eraserHeight);
        std::int32_t fresh = 0;
        bool changes = false;
        for (int j = 0; j < eraserHeight; ++j)
            for (int i = 0; i < eraserWidth; ++i) {
                const std::uint8_t pen = pencil[static_cast<std::size_t>(j * eraserWidth + i)].a;
                const std::uint8_t mask = view[AlphaAt(w, h, ox + i, oy + j)];
                // Fully uncovered pixels are already in pixelsCounter and must not be charged
                // twice.
                if (mask == 255) continue;
                if (mask < pen) changes = true;
                // Only pixels that become fully opaque count towards the price; the pen's soft
                // edge shows some of the picture without adding to it.
                if (pen == 255) ++fresh;
            }
        if (!changes) continue;
        // Area is paid before it shows: a unit is due as soon as scraping starts on it.
        const std::int32_t due = UnitsFor(pixelsCounter + fresh) - stepsPaid;
        // With a unit of 1000 pixels, 950 uncovered and one unit paid, 100 fresh pixels reach
        // 1050, so a second unit is due. From 500 the same stamp costs nothing.
        if (due > 0) {
            const std::int64_t price = PlaySession::Of(*gameObject()).question.GetHintPrice(Hint::erasure);
            auto* gc = GameController::Instance();
            // All units due must be affordable together, and without a game controller the stamp
            // is refused too.
            if (!gc || gc->Coins() < price * due) {
                // Not paid, not scraped; once per stroke.
                PlaySound("wrong");
                Utils::SetCoinsText();
                strokeRefused_ = true;
                break;
            }
        }
        std::vector<unsigned char>& data = maskTexture->MutableRawData();
        for (int j = 0; j < eraserHeight; ++j)
            for (int i = 0; i < eraserWidth; ++i) {
                const engine::Color32 pen = pencil[static_cast<std::size_t>(j * eraserWidth + i)];
                const std::size_t a = AlphaAt(w, h, ox + i, oy + j);
                // The higher alpha wins, so a soft edge never covers a pixel again and repeated
                // passes of it don't add up.
                if (data[a] == 255 || data[a] >= pen.a) continue;
                data[a - 3] = pen.r;
                data[a - 2] = pen.g;
                data[a - 1] = pen.b;
                data[a] = pen.a;
            }
        // Pixels and counter are up to date before pay_ runs, so a save made during the payment
        // includes this stamp.
        pixelsCounter += fresh;
        for (std::int32_t k = 0; k < due; ++k) {
            ++stepsPaid;
            if (pay_) pay_({.hint = Hint::erasure, .maskPath = path});
        }
        if (pixelsForHusk > 0) {
            // Flakes owed for the whole area, less those already shed: at 3500 pixels per flake,
            // 7200 pixels and one shed leave one to drop.
            const std::int32_t flakes = pixelsCounter / pixelsForHusk - huskSteps;
            for (std::int32_t k = 0; k < flakes; ++k) {
                ++huskSteps;
                // Flakes over the limit are still counted, otherwise they would come out with the
                // following stamps.
                if (k >= kMaxFlakesPerStamp) continue;
                if (engine::GameObject* flake = TakeFlake()) flake->transform().SetPosition(p);
            }
        }
    }
    maskTexture->Apply();
}

// Rounds up, since a unit is owed from its first pixel: with 1000 pixels per unit, 1 and 1000 give
// 1, and 1001 gives 2. PreparePen keeps the divisor above zero.
std::int32_t ErasureManager::UnitsFor(std::int32_t pixels) const {
    return pixels <= 0 ? 0 : (pixels + pixelsToPay - 1) / pixelsToPay;
}

// Uses the same test as the fresh count in DrawOnMask, alpha exactly 255, so a recount of a
// restored mask agrees with the running total.
std::int32_t ErasureManager::UncoveredPixels() const {
    if (!maskTexture) return 0;
    std::int32_t n = 0;
    const auto& d = maskTexture->RawData();
    for (std::size_t i = 3; i < d.size(); i += 4) n += d[i] == 255;
    return n;
}

engine::GameObject* ErasureManager::TakeFlake() {
    while (!huskPool.empty()) {
        // A pooled flake may have been destroyed meanwhile; its reference then reads null and the
        // entry is dropped.
        engine::Ref<engine::GameObject> f = huskPool.front();
        huskPool.pop_front();
        if (f) {
            f->SetActive(true);
            return f.get();
        }
    }
    if (!huskTemplate) return nullptr;
    engine::GameObject* f = huskTemplate->Instantiate(gameObject());
    if (f) f->SetActive(true);
    return f;
}

// Hides the flake and queues it for TakeFlake, which reuses the one that has waited longest. A
// flake must be returned once per use, as the pool doesn't look for duplicates.
void ErasureManager::ReturnToPool(engine::GameObject* flake) {
    if (!flake) return;
    flake->SetActive(false);
    huskPool.push_back(flake);
}

void ErasureManager::SavePNG(const LevelInfo& info) { SaveMask(info); }

void ErasureManager::SaveMask(const LevelInfo& info) {
    // A record without a mask path has no mask to store.
    if (info.maskPath.empty() || !maskTexture) return;
    if (path.empty() || info.maskPath != path) {
        engine::Log::Error("Mask file refused: " + info.maskPath);
        return;
    }
    if (maskTexture->version() == savedVersion_) return;
    // Encoding a phone-sized mask takes tens of milliseconds: the writer thread
    // does it, from a copy of the pixels as they are now.
    engine::FileWriter::WriteAtomicLater(
        path,
        [mask = std::shared_ptr<const engine::Texture>(maskTexture->Copy())] {
            // The captured pointer keeps the copy alive until the writer is done, and strokes made
            // meanwhile don't touch it.
            const std::vector<unsigned char> png = mask->EncodeToPNG();
            return std::string(png.begin(), png.end());
        },
        "Mask not saved: ");
    // Noted as soon as the write is queued, so a save on quitting followed by one on destruction
    // doesn't encode the same pixels twice.
    savedVersion_ = maskTexture->version();
}

void ErasureManager::UnSub() { saveHook_ = {}; }

void ErasureManager::FlushMaskWrites() { (void)engine::FileWriter::Flush(); }

void ErasureManager::OnApplicationQuit() {
    if (session_) SaveMask(session_->question.infoTosave);
    // Unlike OnDestroy, quitting flushes the writes, because one still queued could be lost with
    // the process.
    FlushMaskWrites();
}

void ErasureManager::OnDestroy() {
    // What was scraped since the last save goes with the record. (References to
    // this component already read as gone here.) Nothing waits for the disk:
    // the next question reads a mask still being written from the write itself.
    if (session_) SaveMask(session_->question.infoTosave);
    saveHook_ = {};
}

void ErasureManager::Describe(engine::Fields& f) {
    f.Field("penOffest", &ErasureManager::penOffest);
}

ENGINE_COMPONENT(ErasureManager);
QUIZ_REVEAL_MODE(GameMode::Erasure, ErasureManager);

}  // namespace quiz

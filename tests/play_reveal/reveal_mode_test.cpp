// A picture mode is one component that registers itself: the level screen
// starts it by the level's game type with the session and the screen's parts,
// and it pays through the parts.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "play/play_session.h"
#include "play/reveal_mode.h"

namespace quiz {

// A fifth mode, as small as one can be: it pays one step when it begins.
class PayOnceMode : public engine::Component, public RevealMode {
public:
    void Begin(PlaySession& s, const RevealParts& parts, const LevelInfo& saved) override {
        session = &s;
        picture = parts.picture;
        opened = saved.openedPictures;
        if (parts.pay) parts.pay({.hint = Hint::pixelate});
    }
    PlaySession* session = nullptr;
    engine::Image* picture = nullptr;
    int opened = -1;
};

ENGINE_COMPONENT(PayOnceMode);

namespace {

constexpr auto kFifthMode = static_cast<GameMode>(5);
QUIZ_REVEAL_MODE(kFifthMode, PayOnceMode);

TEST(RevealModes, ARegisteredModeStartsOnThePictureWithTheSessionAndPaysThroughTheParts) {
    engine::testing::Harness h;
    auto* card = engine::GameObject::Create("Card");
    auto* picture = engine::GameObject::Create("TaskImage", card)->AddComponent<engine::Image>();
    PlaySession& session = PlaySession::Of(*picture->gameObject());
    std::vector<HintUse> paid;
    RevealParts parts;
    parts.picture = picture;
    parts.pay = [&paid](const HintUse& use) { paid.push_back(use); };
    LevelInfo saved;
    saved.openedPictures = 2;

    auto* started = dynamic_cast<PayOnceMode*>(RevealMode::Start(kFifthMode, session, parts, saved));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->gameObject(), picture->gameObject());
    EXPECT_EQ(started->session, &session);
    EXPECT_EQ(started->picture, picture);
    EXPECT_EQ(started->opened, 2);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].hint, Hint::pixelate);

    // A plain picture has no mode; a game type nobody registered starts none.
    EXPECT_EQ(RevealMode::Start(GameMode::Default, session, parts, saved), nullptr);
    EXPECT_EQ(RevealMode::Start(static_cast<GameMode>(42), session, parts, saved), nullptr);
    EXPECT_EQ(paid.size(), 1u);
}

}  // namespace
}  // namespace quiz

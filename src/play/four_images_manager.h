#pragma once
// Four pictures for one answer: the four slots of the "FourPictures" template
// take the level's pictures in order; a slot without a picture keeps the one the
// template gives it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"
#include "play/reveal_mode.h"

namespace quiz {

class FourImagesManager : public engine::Component, public RevealMode {
public:
    std::vector<engine::Ref<engine::Image>> images;

    void OnStart(const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
    // The level's pictures, from the resources the start-up fetched.
    void Begin(PlaySession& session, const RevealParts& parts, const LevelInfo& saved) override;
    // Which slots took a picture of the level.
    const std::vector<bool>& filled() const { return filled_; }

    static void Describe(engine::Fields& f);

private:
    std::vector<bool> filled_;
};

}  // namespace quiz

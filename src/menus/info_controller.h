#pragma once
// The settings' information sub-screen: privacy policy and deleting all progress.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace quiz {

class InfoController : public engine::Component {
public:
    std::string privacyPolicyURL;
    engine::Ref<engine::Button> privacy;
    engine::Ref<engine::Button> deleteAll;

    void Awake() override;

    void OpenPrivacy();
    // Back to a first start: the saves file and every preference go, and the game starts over.
    void DeleteAll();

    static void Describe(engine::Fields& f);
};

}  // namespace quiz

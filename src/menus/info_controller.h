#pragma once
// The settings' information sub-screen: privacy policy and deleting all progress.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class InfoController : public engine::Component {
public:
    // Not opened directly any more: the privacy page decides whether an address is real.
    std::string privacyPolicyURL;

    void OpenPrivacy();
    // Shows what is stored and asks; confirmed, the saves file and every
    // preference go and the game starts over.
    void DeleteAll();

    static void Describe(engine::Fields& f);
};

}  // namespace quiz

#pragma once
// Holds the country content for the whole run. The first instance is kept across
// scene loads; instances that come later remove themselves.
#include "content/country_content.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace quiz {

class Levelsbase : public engine::Component, public CountryContent {
public:
    static Levelsbase* instance() { return instance_.get(); }

    void Start() override;
    // Where the lists come from; the built-in resource store unless replaced (tests).
    static ContentTextLoader& Loader();

private:
    static inline engine::Ref<Levelsbase> instance_;
};

}  // namespace quiz

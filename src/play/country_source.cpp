/*
 * Picks the content on each call: the override, else a default built once and kept.
 */
#include "play/country_source.h"

#include <memory>

namespace quiz {
namespace {
// Not owned, so it must stay alive while set.
CountryContent* g_override = nullptr;
}

CountryContent& PlayCountrySource() {
    if (g_override) return *g_override;
    static std::unique_ptr<CountryContent> fromResources;
    if (!fromResources) {
        fromResources = std::make_unique<CountryContent>();
        fromResources->Prepare(CountryContent::ResourceLoader());
    }
    return *fromResources;
}

// References handed out earlier still point at the previous content.
void SetPlayCountrySource(CountryContent* content) { g_override = content; }

}  // namespace quiz

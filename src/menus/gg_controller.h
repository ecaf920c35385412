#pragma once
// The home screen's region stars (one per completed Flag, Capital or Country
// category of a region), banner hiding, and taking over from the loading screen.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace quiz {

class GGController : public engine::Component {
public:
    static inline engine::Ref<GGController> instance;
    engine::Ref<engine::GameObject> all_star_container;
    engine::Ref<engine::GameObject> europe_star_container;
    engine::Ref<engine::GameObject> asia_star_container;
    engine::Ref<engine::GameObject> africa_star_container;
    engine::Ref<engine::GameObject> na_star_container;
    engine::Ref<engine::GameObject> sa_star_container;
    engine::Ref<engine::GameObject> oceania_star_container;
    std::map<std::string, engine::Ref<engine::GameObject>> starContainers;
    std::map<std::string, int> stars{{"all", 0}, {"europe", 0}, {"asia", 0}, {"africa", 0},
                                     {"na", 0},  {"sa", 0},     {"oceania", 0}};
    std::vector<std::string> subWorlds{"Flag", "Capital", "Country"};
    engine::Ref<engine::GameObject> TransOutObject;
    engine::Ref<engine::GameObject> MyLoadScreen;

    static constexpr const char* kRegions[] = {"all", "europe", "asia", "africa", "na", "sa", "oceania"};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static bool IsWorldCompleted(const std::string& mode, const std::string& subWorld);
    // Recounts the stars and gives every container's pictures their sprites.
    void RefreshStars();
    void LoadSc();

    static void Describe(engine::Fields& f);

private:
    engine::Event<>::Id loadingListener_ = 0;
};

}  // namespace quiz

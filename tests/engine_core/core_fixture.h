#pragma once
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_system.h"
#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"

namespace coretest {

// Runs frames the way the engine loop does, without a clock or a backend.
inline void Frame() {
    engine::ObjectSystem::BeginFrame();
    engine::ObjectSystem::StartPending();
    engine::ObjectSystem::UpdateAll();
    engine::detail::RoutineScheduler::Main().Tick();
    engine::ObjectSystem::LateUpdateAll();
    engine::detail::RoutineScheduler::Main().RunEndOfFrame();
    engine::ObjectSystem::FlushDestroyed();
    engine::SceneManager::ApplyPendingSwitch();
}

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// Leaves no object, routine, scene or prefab file behind for the next test, and
// serves prefab files from memory.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefab::SetLoader([this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        engine::ObjectSystem::DestroyAll();
        engine::detail::RoutineScheduler::Main().Clear();
        engine::SceneManager::Reset();
        engine::Prefab::SetLoader(nullptr);
        EXPECT_EQ(engine::ObjectSystem::ObjectCount(), 0u);
        EXPECT_EQ(engine::ObjectSystem::ComponentCount(), 0u);
    }

    std::map<std::string, std::string> files;  // "templates/X" -> JSON text
};

}  // namespace coretest

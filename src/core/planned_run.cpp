/*
 * Holds one process-wide handler in a function-local static, built on first use, so it can be
 * installed even during static initialisation.
 */
#include "core/planned_run.h"

#include "engine/core/log.h"

namespace quiz {

std::function<void(const PlannedRun&)>& PlannedRunHandler() {
    static std::function<void(const PlannedRun&)> handler;
    return handler;
}

void OpenPlannedRun(const PlannedRun& run) {
    if (!PlannedRunHandler()) {
        engine::Log::Warning("OpenPlannedRun: no game scene to play \"" + run.key + "\"");
        return;
    }
    PlannedRunHandler()(run);
}

}  // namespace quiz

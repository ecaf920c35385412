#pragma once
// Whether an address answers a HEAD request without an error.
#include <string>

#include "engine/core/routine.h"

namespace quiz {

engine::Task<bool> ConnectionCheck(std::string url);

}  // namespace quiz

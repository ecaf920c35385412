/*
 * Calm motion is one process-wide flag, off until set.
 */
#include "engine/anim/motion.h"

namespace engine {
namespace {
bool reduced = false;
}

bool Motion::Reduced() { return reduced; }
void Motion::SetReduced(bool r) { reduced = r; }

}  // namespace engine

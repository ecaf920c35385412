// The game-scene fixture of the play_scene tests, built into this binary too.
#include "play_scene/scene_fixture.cpp"

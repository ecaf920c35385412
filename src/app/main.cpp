#include <cstdio>

#include "core/game_version.h"

int main() {
    std::printf("GeoQuiz %s\n", quiz::GameVersion());
    return 0;
}

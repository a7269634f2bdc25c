#include "defaultpkg/match/Wrestler.h"

namespace defaultpkg {

bool Wrestler::__initialized = false;

Wrestler::Wrestler(bool isPlayer) : characterIndex(0), isPlayer(isPlayer) {}

void Wrestler::setAnimation(std::int32_t id) {
    animation = id;
    animationTime = 0;
}

void Wrestler::__clinit() {
    if (__initialized)
        return;
    __initialized = true;
}

void Wrestler::__clfinalize() {
    __initialized = false;
}

} // namespace defaultpkg

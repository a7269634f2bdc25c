#pragma once
// Wrestler: one wrestler of a match. The game holds exactly two for the whole run, the
// statics player and opponent, each pointing at the other through `opponent`; the
// class initialiser of the game links them.
//
// Only what the static data, the sound layer and the ending credits need is here so
// far: the opponent link, the roster index, the constructor flag and the current
// animation with its time. The match subsystem fills in the
// rest of the class.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace defaultpkg {

class Wrestler : public virtual java::lang::Object {
public:
    static constexpr ClassId CLASS_ID = 0x70000043;

    explicit Wrestler(bool isPlayer);

    bool instanceOf(ClassId id) override { return id == CLASS_ID || Object::instanceOf(id); }
    void* queryInterface(ClassId id) override { return id == CLASS_ID ? this : Object::queryInterface(id); }

    static void __clinit();
    static void __clfinalize();
    static bool __initialized;

    // The other wrestler. The two links form a cycle, which the game's static
    // finaliser breaks before it releases the wrestlers.
    com::velmora::memory::Reference<Wrestler> opponent;
    // Roster index of the character the wrestler was set up from; it picks the
    // entrance theme.
    std::int32_t characterIndex;
    // True for the human-controlled wrestler.
    bool isPlayer;

    // Starts animation `id` from its beginning.
    void setAnimation(std::int32_t id);
    std::int32_t animation = 0;
    // The position in the current animation, 256 a step.
    std::int32_t animationTime = 0;
};

} // namespace defaultpkg

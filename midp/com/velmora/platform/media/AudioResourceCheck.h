#pragma once
// What the players would find in an audio resource of the bundle, without playing it:
// whether the file is there and can be opened, whether it decodes (a ".wav" as the in-memory player
// decodes it, anything else as the streamed player opens it), and whether it is whole.
// A damaged file that decodes still plays what it holds; one that does not decode
// leaves its player silent. The game asks once per file, to say what it found.

#include <string>

#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"

namespace com::velmora::platform::media {

class AudioResourceCheck {
public:
    enum class Verdict { Whole, Damaged, Undecodable, Unreadable, Missing };
    struct Result {
        Verdict verdict = Verdict::Whole;
        // What is wrong, for Damaged and Undecodable; for Unreadable, why the system
        // would not open the file ("Permission denied").
        std::string reason;
    };

    // The resource named as for Manager::createPlayer ("/au5.wav").
    static Result check(memory::Reference<java::lang::String> locator);
};

} // namespace com::velmora::platform::media

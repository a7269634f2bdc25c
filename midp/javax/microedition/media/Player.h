#pragma once
// A media player and its states. Players here never report errors or events: a
// player whose file cannot be played stays UNREALIZED through realize, prefetch and
// start, so callers see a sound that is not playing.
//
//   UNREALIZED --realize--> REALIZED --prefetch--> PREFETCHED --start--> STARTED
//   STARTED --stop, or the end of its last loop--> PREFETCHED
//   any state --close--> CLOSED, which ignores everything further
//
// Times are microseconds; this runtime knows none and answers -1.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/media/Controllable.h"
#include "javax/microedition/media/PlayerListener.h"

namespace javax::microedition::media {

class Player : public Controllable {
public:
    static constexpr std::int32_t CLOSED = 0;
    static constexpr std::int32_t UNREALIZED = 100;
    static constexpr std::int32_t REALIZED = 200;
    static constexpr std::int32_t PREFETCHED = 300;
    static constexpr std::int32_t STARTED = 400;
    static constexpr std::int64_t TIME_UNKNOWN = -1;

    ~Player() override = default;
    virtual void addPlayerListener(com::velmora::memory::Reference<PlayerListener> listener) = 0;
    virtual void addPlayerListener(PlayerListener* listener) = 0;
    virtual void close() = 0;
    virtual void deallocate() = 0;
    virtual std::int64_t getDuration() = 0;
    virtual std::int64_t getMediaTime() = 0;
    virtual std::int32_t getState() = 0;
    virtual void prefetch() = 0;
    virtual void realize() = 0;
    virtual void removePlayerListener(com::velmora::memory::Reference<PlayerListener> listener) = 0;
    virtual void removePlayerListener(PlayerListener* listener) = 0;
    // -1 plays for ever; ignored while STARTED.
    virtual void setLoopCount(std::int32_t count) = 0;
    virtual std::int64_t setMediaTime(std::int64_t time) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

} // namespace javax::microedition::media

#pragma once
// The audio session: how this application's sound goes along with other audio.
//
// A desktop has no session to negotiate, so the calls only remember what was asked
// and answer as a phone with nothing else playing would: no other audio is playing,
// every call succeeds, and no interruption ever comes. VirtualAudioSession lets tests
// pretend that other audio plays and deliver interruptions to the listener.

#include <functional>

namespace host {

class AudioSession {
public:
    enum class Category { AmbientSound, SoloAmbientSound };
    enum class Interruption { End = 0, Begin = 1 };
    using InterruptionListener = std::function<void(Interruption)>;

    virtual ~AudioSession() = default;

    void initialize(InterruptionListener listener) { listener_ = std::move(listener); }
    bool setCategory(Category category) {
        category_ = category;
        return true;
    }
    bool setActive(bool active) {
        active_ = active;
        return true;
    }
    Category category() const { return category_; }
    bool isActive() const { return active_; }
    virtual bool otherAudioIsPlaying() const { return false; }

    // The session the runtime uses; nullptr installs the default one again.
    static AudioSession& current();
    static void install(AudioSession* session);

protected:
    InterruptionListener listener_;

private:
    Category category_ = Category::SoloAmbientSound;
    bool active_ = false;
};

class VirtualAudioSession final : public AudioSession {
public:
    bool otherAudioIsPlaying() const override { return otherAudio_; }
    void setOtherAudioPlaying(bool playing) { otherAudio_ = playing; }
    // Calls the listener given to initialize(), as the phone does on a call.
    void interrupt(Interruption state) {
        if (listener_)
            listener_(state);
    }

private:
    bool otherAudio_ = false;
};

} // namespace host

#include "platform/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace host {

namespace {

// The ring is topped up to kAhead seconds whenever the loop wakes (the pump is due
// kPumpPeriod after the last one), and the loop wakes for it by itself only when
// kPumpPeriod + kPumpTolerance have passed with no frame or event: then the ring still
// holds 120 - 55 - 23 (the device's read of 1024 frames) = 42 ms, the margin for a
// late main thread.
constexpr double kPumpPeriod = 0.01;
constexpr double kPumpTolerance = 0.045;
constexpr double kAhead = 0.12;              // seconds mixed ahead of the device
constexpr std::uint64_t kRingFrames = 16384; // power of two, about 0.37 s

// ALSA (and sndio, which sits on it here) print several lines to stderr when asked for
// a device on a machine without a card.
bool hasAlsaCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    while (std::getline(cards, line)) {
        if (line.find("no soundcards") != std::string::npos)
            return false;
        if (line.find('[') != std::string::npos)
            return true;
    }
    return false;
}

// ALSA reports every failed step of opening a device on stderr (eight lines where
// there is no card), and SDL tries it before falling back. Its messages go nowhere
// instead: the library SDL loads is the one loaded here, so the handler is shared.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa)
            return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler)
            setHandler(&ignoreAlsaError);
        return true; // the library stays loaded with its handler
    }();
    (void)done;
}

} // namespace

// Single producer (main thread), single consumer (SDL's callback thread).
struct SdlAudioOutput::Device {
    SDL_AudioDeviceID id = 0;
    int channels = 2;
    std::vector<std::int16_t> ring = std::vector<std::int16_t>(kRingFrames * 2);
    std::atomic<std::uint64_t> readFrame{0};
    std::atomic<std::uint64_t> writeFrame{0};

    static void SDLCALL fill(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<Device*>(userdata);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        std::uint64_t want = static_cast<std::uint64_t>(len) / sizeof(std::int16_t) / 2;
        std::uint64_t read = self->readFrame.load(std::memory_order_relaxed);
        std::uint64_t available = self->writeFrame.load(std::memory_order_acquire) - read;
        std::uint64_t n = std::min(want, available);
        for (std::uint64_t i = 0; i < n; ++i) {
            std::uint64_t at = ((read + i) & (kRingFrames - 1)) * 2;
            out[i * 2] = self->ring[at];
            out[i * 2 + 1] = self->ring[at + 1];
        }
        std::memset(out + n * 2, 0, (want - n) * 2 * sizeof(std::int16_t));
        self->readFrame.store(read + n, std::memory_order_release);
    }

    std::uint64_t queuedFrames() const {
        return writeFrame.load(std::memory_order_relaxed) - readFrame.load(std::memory_order_acquire);
    }

    void push(const std::int16_t* samples, std::uint64_t frames) {
        std::uint64_t write = writeFrame.load(std::memory_order_relaxed);
        for (std::uint64_t i = 0; i < frames; ++i) {
            std::uint64_t at = ((write + i) & (kRingFrames - 1)) * 2;
            ring[at] = samples[i * 2];
            ring[at + 1] = samples[i * 2 + 1];
        }
        writeFrame.store(write + frames, std::memory_order_release);
    }

    bool openWith(const char* driver, const AudioFormat& format) {
        if (SDL_AudioInit(driver) != 0)
            return false;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(format.sampleRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Device::fill;
        want.userdata = this;
        id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (id == 0) {
            SDL_AudioQuit();
            return false;
        }
        SDL_PauseAudioDevice(id, 0);
        return true;
    }
};

SdlAudioOutput::SdlAudioOutput() = default;

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ && device_->id != 0) {
        SDL_CloseAudioDevice(device_->id);
        SDL_AudioQuit();
    }
}

bool SdlAudioOutput::open() {
    if (opened_)
        return !driver_.empty();
    opened_ = true;
    quietAlsa();
    auto device = std::make_unique<Device>();
    bool ok = false;
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen) {
        ok = device->openWith(nullptr, format_);
    } else {
        bool alsaCard = hasAlsaCard();
        for (int i = 0; !ok && i < SDL_GetNumAudioDrivers(); ++i) {
            std::string name = SDL_GetAudioDriver(i);
            if (name == "dummy" || name == "disk")
                continue;
            if ((name == "alsa" || name == "sndio") && !alsaCard)
                continue;
            ok = device->openWith(name.c_str(), format_);
        }
    }
    if (!ok)
        ok = device->openWith("dummy", format_);
    if (!ok)
        return false;
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "?";
    silent_ = driver_ == "dummy";
    if (silent_) {
        // The dummy device only throws the samples away, from a thread that wakes 43
        // times a second: the pump plays into nothing at the same pace without it.
        SDL_CloseAudioDevice(device->id);
        SDL_AudioQuit();
        return true;
    }
    device_ = std::move(device);
    return true;
}

std::string SdlAudioOutput::driverName() const {
    return driver_;
}

void SdlAudioOutput::wake() {
    if (pumping())
        return;
    open();
    lastPump_ = RunLoop::main().clock().now();
    pump();
    startPump(kPumpPeriod, kPumpTolerance);
}

void SdlAudioOutput::pump() {
    std::uint64_t frames;
    if (device_) {
        std::uint64_t target = static_cast<std::uint64_t>(kAhead * format_.sampleRate);
        std::uint64_t queued = device_->queuedFrames();
        frames = queued < target ? target - queued : 0;
    } else {
        // Played into nothing at the real pace, but never more in one go than a device
        // would hold: a main thread held up for seconds loses that time, as a device's
        // underrun would, instead of mixing it all at once when it comes back.
        double now = RunLoop::main().clock().now();
        if (now - lastPump_ > kAhead)
            lastPump_ = now - kAhead;
        frames = static_cast<std::uint64_t>(std::max(0.0, (now - lastPump_) * format_.sampleRate));
        lastPump_ += static_cast<double>(frames) / format_.sampleRate;
    }
    if (frames > 0) {
        scratch_.resize(frames * 2);
        render(scratch_.data(), static_cast<int>(frames));
        if (device_)
            device_->push(scratch_.data(), frames);
    }
    if (!anyRunning())
        stopPump();
}

} // namespace host

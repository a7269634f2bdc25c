// The software mixer's cost: eight looping voices at different levels mixed for ten
// seconds of audio, reported as a real-time factor (seconds of audio mixed per second
// of work; above 1 keeps up). The second benchmark adds the output's work: the
// mixer's queue played by an output at 44.1 kHz stereo, resampled and summed there,
// as on a real device. Its peer is the mixer alone.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "Main.h"
#include "com/velmora/memory/Reference.h"
#include "com/velmora/platform/media/AudioMixer.h"
#include "com/velmora/platform/media/BufferPlayer.h"
#include "java/lang/String.h"
#include "platform/AudioSession.h"
#include "platform/Files.h"
#include "platform/VirtualAudioOutput.h"

using com::velmora::memory::Reference;
using com::velmora::platform::media::AudioMixer;
using com::velmora::platform::media::BufferPlayer;

namespace {

constexpr int kVoices = 8;
constexpr double kSeconds = 10.0;

// An 8-bit mono WAV at 22,050 Hz: a second of a tone.
std::string toneWav(double frequency) {
    std::string data;
    for (int i = 0; i < 22050; ++i)
        data.push_back(static_cast<char>(
            128 + std::lround(100 * std::sin(2 * std::numbers::pi * frequency * i / 22050))));
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    std::string fmt = std::string("\1\0\1\0", 4) + le32(22050) + le32(22050) + std::string("\1\0\x08\0", 4);
    std::string body =
        "WAVEfmt " + le32(16) + fmt + "data" + le32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

// The virtual platform with eight started voices.
struct Voices {
    explicit Voices(host::AudioFormat device) : output(device, 0.01) {
        host::RunLoop::install(&loop);
        host::Files::install(&files);
        host::AudioOutput::install(&output);
        host::AudioSession::install(&session);
        for (int v = 0; v < kVoices; ++v) {
            // Appended: GCC 12 at -O3 warns falsely (-Wrestrict) about "v" + std::string.
            std::string name = "v";
            name.append(std::to_string(v)).append(".wav");
            auto out = files.openWrite(files.bundleDirectory() + "/" + name, false);
            std::string wav = toneWav(200.0 + 110 * v);
            out->write(wav.data(), static_cast<std::int64_t>(wav.size()));
            out->close();
            Reference<BufferPlayer> p(new BufferPlayer(java::lang::String::fromUtf8("/" + name)));
            p->setLoopCount(-1);
            p->start();
            p->volumeControl->setLevel(40 + 8 * v);
            players.push_back(p);
        }
    }
    ~Voices() {
        players.clear();
        AudioMixer::releaseInstance();
        host::AudioSession::install(nullptr);
        host::AudioOutput::install(nullptr);
        host::Files::install(nullptr);
        host::RunLoop::install(nullptr);
    }

    host::VirtualRunLoop loop;
    host::TempFiles files;
    host::VirtualAudioOutput output;
    host::VirtualAudioSession session;
    std::vector<Reference<BufferPlayer>> players;
};

void BM_Mixer8Voices(benchmark::State& state) {
    Voices voices({22050.0, 1});
    auto mixer = AudioMixer::getInstance();
    std::vector<std::int16_t> out(AudioMixer::kBufferBytes / 2);
    const int buffers = static_cast<int>(std::ceil(kSeconds * 22050 / static_cast<double>(out.size())));
    for (auto _ : state) {
        for (int b = 0; b < buffers; ++b)
            mixer->render(out.data(), static_cast<std::int32_t>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mixer8Voices)->Unit(benchmark::kMillisecond);

void BM_Mixer8VoicesThroughOutput(benchmark::State& state) {
    Voices voices({44100.0, 2});
    voices.output.setRecording(false);
    for (auto _ : state)
        voices.loop.runFor(kSeconds);
    state.counters["realtime_factor"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mixer8VoicesThroughOutput)->Unit(benchmark::kMillisecond);

} // namespace

KROX_BENCHMARK_MAIN()

// Sound benchmarks: how long Load of a three-minute piece of music takes (only about the
// first second is decoded before it returns), and how much of a core the mixer needs with
// eight sounds playing, pulled by hand and on SDL's dummy audio driver.
//
// The music is encoded once with libvorbisenc and kept in the temporary folder.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <thread>

#include "audio/OggFixture.h"
#include "audio/Sound.h"
#include "platform/files.h"
#include "platform/sound.h"

namespace {

constexpr int kRate = 44100;

// Three minutes of stereo chords that change every half second, with a little noise, so
// that the encoder has music-like work.
std::string MusicFile() {
    const auto path = std::filesystem::temp_directory_path() / "tessel-bench-music-3min.ogg";
    if (!std::filesystem::exists(path)) {
        const int frames = kRate * 180;
        AudioTest::Pcm pcm;
        pcm.reserve(static_cast<std::size_t>(frames) * 2);
        unsigned noise = 1;
        for (int i = 0; i < frames; ++i) {
            const double root = 220.0 * std::pow(2.0, (i / (kRate / 2)) % 12 / 12.0);
            const double t = static_cast<double>(i) / kRate;
            const double chord = std::sin(2 * std::numbers::pi * root * t) +
                                 0.6 * std::sin(2 * std::numbers::pi * root * 1.25 * t) +
                                 0.5 * std::sin(2 * std::numbers::pi * root * 1.5 * t);
            noise = noise * 1103515245u + 12345u;
            const double hiss = ((noise >> 16) & 0x7FFF) / 32768.0 - 0.5;
            pcm.push_back(static_cast<std::int16_t>(7000 * chord + 400 * hiss));
            pcm.push_back(static_cast<std::int16_t>(7000 * chord - 400 * hiss));
        }
        const std::string bytes = AudioTest::EncodeOgg(
            pcm, 2, kRate, {{"LOOPSTART", "441000"}, {"LOOPLENGTH", "6615000"}});
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return *Platform::FromNativePath(path.string());
}

void BM_LoadThreeMinuteMusic(benchmark::State& state) {
    const std::string path = MusicFile();
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    for (auto _ : state) {
        Audio::Sound sound(0);
        if (!sound.Load(*device, path, false)) state.SkipWithError("load failed");
        state.PauseTiming();
        sound.Release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadThreeMinuteMusic)->Unit(benchmark::kMillisecond);

// Eight looping ten-second buffers: the usual music, voice and effects formats, half of
// them at rates the mixer must resample.
std::vector<std::unique_ptr<Platform::SoundBuffer>> EightSounds(Platform::SoundDevice& device) {
    const Platform::SoundFormat formats[] = {{2, 44100}, {2, 48000}, {1, 22050}, {1, 44100},
                                             {2, 32000}, {1, 48000}, {2, 44100}, {1, 24000}};
    std::vector<std::unique_ptr<Platform::SoundBuffer>> buffers;
    for (const auto& format : formats) {
        const std::size_t bytes = static_cast<std::size_t>(format.GetBytesPerSecond()) * 10;
        auto buffer = device.CreateBuffer(format, bytes);
        std::vector<std::int16_t> samples(bytes / 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(8000 * std::sin(0.01 * static_cast<double>(i)));
        buffer->Write(0, samples.data(), bytes);
        buffer->SetVolume(-600);
        buffer->Play(true);
        buffers.push_back(std::move(buffer));
    }
    return buffers;
}

// CPU time of the mixer per second of audio: the share of one core it needs.
void BM_MixEightSounds(benchmark::State& state) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    const auto buffers = EightSounds(*device);
    std::vector<std::int16_t> out(1024 * 2);
    for (auto _ : state) {
        device->Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1024 / kRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixEightSounds);

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The same through SDL's audio thread on the dummy driver: the process's CPU time while
// only the audio thread works.
void BM_DummyDeviceEightSounds(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device = Platform::SoundDevice::Open(error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto buffers = EightSounds(*device);
    double share = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        share = (ProcessCpuSeconds() - before) / 3.0;
    }
    state.counters["core_share"] = share;
}
BENCHMARK(BM_DummyDeviceEightSounds)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

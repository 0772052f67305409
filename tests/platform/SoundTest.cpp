/*
 * Drives the software mixer through an offline device whose Render is called by hand, so each
 * output sample can be checked exactly against buffers written beforehand. Each test makes a
 * device, fills buffers with MakeBuffer, starts them and reads stereo 16-bit frames back through
 * Render. Positions are byte offsets into a buffer: four bytes per stereo frame and two per mono
 * one. Stop events, followers, volume, pan and rate conversion are each checked through the
 * samples they produce. The last two tests go through SDL instead, picking its audio driver
 * through the environment for one test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <vector>

#include "platform/sound.h"

namespace {

using Samples = std::vector<std::int16_t>;

// At this default buffer rate, one source frame maps to exactly one output frame.
constexpr int kRate = 44100;

std::unique_ptr<Platform::SoundBuffer> MakeBuffer(Platform::SoundDevice& device,
                                                  const Samples& samples, int channels,
                                                  int rate = kRate) {
    // Two bytes per 16-bit sample, whatever the channel count, so the buffer holds exactly the
    // given samples.
    const std::size_t bytes = samples.size() * 2;
    auto buffer = device.CreateBuffer({channels, rate}, bytes);
    EXPECT_TRUE(buffer);
    if (buffer) {
        // Write returns the bytes it took, so a full count means nothing was dropped past the end.
        EXPECT_EQ(buffer->Write(0, samples.data(), bytes), bytes);
    }
    return buffer;
}

Samples Render(Platform::SoundDevice& device, int frames) {
    // The device always mixes to stereo, so each frame is two samples, left then right.
    Samples out(static_cast<std::size_t>(frames) * 2);
    device.Render(out.data(), frames);
    return out;
}

// Stereo frames 1000+i (left) and -1000-i (right).
Samples Ramp(int frames) {
    Samples samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(static_cast<std::int16_t>(1000 + i));
        samples.push_back(static_cast<std::int16_t>(-1000 - i));
    }
    return samples;
}

TEST(SoundMixer, PlaysOnceUnchangedAtTheDeviceRateThenStopsAtZeroAndSignals) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    // 3000 stereo frames are 6000 samples or 12000 bytes.
    const Samples ramp = Ramp(3000);  // spans several mixer chunks
    auto buffer = MakeBuffer(*device, ramp, 2);
    Platform::AutoResetEvent stopped;
    buffer->SetStopEvent(&stopped);

    buffer->Play(false);
    const Samples first = Render(*device, 2000);
    EXPECT_EQ(first, Samples(ramp.begin(), ramp.begin() + 4000));
    // 2000 frames at four bytes each.
    EXPECT_EQ(buffer->GetPosition(), 2000u * 4);
    EXPECT_TRUE(buffer->IsPlaying());

    const Samples rest = Render(*device, 1500);
    // The last 1000 frames fill the first 2000 samples of this 1500-frame render, and the
    // remaining 500 frames are silence.
    EXPECT_EQ(Samples(rest.begin(), rest.begin() + 2000), Samples(ramp.begin() + 4000, ramp.end()));
    EXPECT_EQ(Samples(rest.begin() + 2000, rest.end()), Samples(1000, 0));
    EXPECT_FALSE(buffer->IsPlaying());
    // A one-shot buffer that reaches its end rewinds to zero rather than resting at its size.
    EXPECT_EQ(buffer->GetPosition(), 0u);
    stopped.Wait();  // would hang without the signal
}

TEST(SoundMixer, LoopsSeamlesslyAndMixesMonoIntoBothSides) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    auto buffer = MakeBuffer(*device, {100, 200, 300}, 1);
    buffer->Play(true);
    // Each mono sample goes to both sides, and after the third frame the loop returns to the first
    // with no gap.
    EXPECT_EQ(Render(*device, 7),
              (Samples{100, 100, 200, 200, 300, 300, 100, 100, 200, 200, 300, 300, 100, 100}));
    EXPECT_TRUE(buffer->IsLooping());
    // Seven frames into a three-frame loop leaves the cursor on frame 1, two bytes in for mono.
    EXPECT_EQ(buffer->GetPosition(), 2u * 1);

    // Two buffers add up, and the sum is clipped instead of wrapping.
    auto loud = MakeBuffer(*device, {32000, -32000}, 2);
    auto louder = MakeBuffer(*device, {32000, -32000}, 2);
    buffer->Stop();
    loud->Play(false);
    louder->Play(false);
    // 32000 + 32000 = 64000 saturates at 32767, and -64000 at -32768.
    EXPECT_EQ(Render(*device, 1), (Samples{32767, -32768}));
}

TEST(SoundMixer, ResamplesToTheDeviceRateByInterpolation) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    // At half the device rate, each source frame spans two output frames.
    auto buffer = MakeBuffer(*device, {0, 1000, 2000, 3000}, 1, kRate / 2);
    buffer->Play(false);
    const Samples out = Render(*device, 9);
    const Samples left = {out[0], out[2], out[4], out[6], out[8], out[10], out[12], out[14]};
    // Odd output frames fall halfway between neighbours, e.g. 500 between 0 and 1000; past the
    // last source frame the value holds at 3000.
    EXPECT_EQ(left, (Samples{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));
    EXPECT_EQ(out[16], 0);  // two device frames per source frame: done after eight
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST(SoundMixer, VolumeAndPanAreStoredExactlyAndRefusedOutsideTheirRange) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    auto buffer = MakeBuffer(*device, {10000, 10000}, 2);
    for (int volume : {-10000, -2370, -1, 0}) {
        EXPECT_TRUE(buffer->SetVolume(volume));
        EXPECT_EQ(buffer->GetVolume(), volume);
    }
    // A value inside the range, so the refusals below can be seen to leave it untouched.
    EXPECT_TRUE(buffer->SetVolume(-1170));
    for (int refused : {-10001, 1, 20000}) {
        EXPECT_FALSE(buffer->SetVolume(refused));
        EXPECT_EQ(buffer->GetVolume(), -1170);
    }
    EXPECT_TRUE(buffer->SetPan(-10000));
    // A refused pan leaves the previous one in place.
    EXPECT_FALSE(buffer->SetPan(10001));
    EXPECT_EQ(buffer->GetPan(), -10000);

    // -600 hundredths of a decibel is a gain of 10^-0.3; pan -10000 silences the right.
    ASSERT_TRUE(buffer->SetVolume(-600));
    buffer->Play(true);
    // 10000 * 10^-0.3 = 5011.9, rounded to 5012.
    EXPECT_EQ(Render(*device, 1), (Samples{5012, 0}));
    ASSERT_TRUE(buffer->SetPan(2000));  // right side unchanged, left lowered a further 20 dB
    // 5012 lowered by a further 20 dB, a factor of ten, gives 501.
    EXPECT_EQ(Render(*device, 1), (Samples{501, 5012}));
    ASSERT_TRUE(buffer->SetVolume(-10000));
    // The bottom of the range mixes to silence.
    EXPECT_EQ(Render(*device, 1), (Samples{0, 0}));
}

TEST(SoundMixer, StartsSilentAndTakesWritesWhilePlayingDroppingWhatPassesTheEnd) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    // Eight bytes of mono are four frames.
    auto buffer = device->CreateBuffer({1, kRate}, 8);
    ASSERT_TRUE(buffer);
    Samples contents(4, 1);
    // Prefilled with ones, so zeros read back prove a new buffer starts silent.
    EXPECT_EQ(buffer->Read(0, contents.data(), 8), 8u);
    EXPECT_EQ(contents, Samples(4, 0));

    buffer->Play(true);
    // Two frames played leave the cursor at byte 4, on the frames not yet mixed.
    EXPECT_EQ(Render(*device, 2), Samples(4, 0));
    const Samples tail = {7, 8, 9};
    // From byte 4 only four of the six bytes fit before the end at 8, and the rest is dropped; a
    // write at the end takes nothing.
    EXPECT_EQ(buffer->Write(4, tail.data(), 6), 4u);
    EXPECT_EQ(buffer->Write(8, tail.data(), 2), 0u);
    // The written frames play next, then the loop wraps to the still silent start.
    EXPECT_EQ(Render(*device, 4), (Samples{7, 7, 8, 8, 0, 0, 0, 0}));

    // A cursor equal to the size is refused.
    EXPECT_FALSE(buffer->SetPosition(8));
    EXPECT_TRUE(buffer->SetPosition(6));
    EXPECT_EQ(buffer->GetPosition(), 6u);
}

TEST(SoundMixer, StopKeepsTheCursorAndSignalsOnlyWhenPlaying) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    auto buffer = MakeBuffer(*device, Ramp(100), 2);
    Platform::AutoResetEvent stopped;
    buffer->SetStopEvent(&stopped);
    buffer->Play(false);
    Render(*device, 10);
    buffer->Stop();
    // Ten stereo frames are 40 bytes; Stop does not rewind.
    EXPECT_EQ(buffer->GetPosition(), 40u);
    stopped.Wait();

    // The next signal comes from destroying the playing buffer, not from a second Stop.
    buffer->Stop();
    auto waiter = std::async(std::launch::async, [&] { stopped.Wait(); });
    // 50 ms without the event stands for no signal from a Stop on a stopped buffer.
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    buffer->Play(false);
    buffer.reset();
    // Destroying a playing buffer signals just as a Stop would.
    EXPECT_EQ(waiter.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(SoundMixer, AFollowerTakesOverInTheSampleAfterItsLeaderEnds) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    // Made before and after its leader: the mixer walks its buffers in some order, and the
    // follower must be mixed once per pass either way.
    auto before = MakeBuffer(*device, {10, 20}, 1);
    auto intro = MakeBuffer(*device, {1, 2, 3}, 1);
    auto after = MakeBuffer(*device, {10, 20}, 1);
    for (Platform::SoundBuffer* loop : {before.get(), after.get()}) {
        ASSERT_TRUE(intro->SetFollower(loop));
        ASSERT_TRUE(intro->SetVolume(-1));  // passed on; too little to change these samples
        intro->Play(false);
        const Samples out = Render(*device, 8);
        // Three intro frames, then the follower starts on the very next frame and loops: 10, 20,
        // 10, 20, 10.
        EXPECT_EQ(out, (Samples{1, 1, 2, 2, 3, 3, 10, 10, 20, 20, 10, 10, 20, 20, 10, 10}));
        EXPECT_TRUE(loop->IsPlaying());
        EXPECT_TRUE(loop->IsLooping());
        EXPECT_EQ(loop->GetVolume(), -1);
        // Stopped so that the next pass starts from silence.
        loop->Stop();
    }

    // A stop is no end: the follower stays silent. A destroyed follower is forgotten.
    intro->Play(false);
    intro->Stop();
    EXPECT_EQ(Render(*device, 4), Samples(8, 0));
    after.reset();
    intro->Play(false);
    // The three intro frames, then silence where the destroyed follower would have taken over.
    EXPECT_EQ(Render(*device, 4), (Samples{1, 1, 2, 2, 3, 3, 0, 0}));

    auto other = Platform::SoundDevice::OpenOffline(kRate);
    auto foreign = MakeBuffer(*other, {1}, 1);
    // A follower must belong to the same device.
    EXPECT_FALSE(intro->SetFollower(foreign.get()));
}

TEST(SoundMixer, RefusesFormatsAndSizesOutsideItsRange) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    const struct {
        Platform::SoundFormat format;
        std::size_t size;
    } refused[] = {{{0, kRate}, 4},
                   {{9, kRate}, 18},
                   {{2, 999}, 4},
                   {{2, kRate}, 3},
                   {{2, kRate}, Platform::SoundDevice::kMaxBufferBytes + 4}};
    // Zero or nine channels, a rate of 999, three bytes (less than one four-byte stereo frame) and
    // a size past kMaxBufferBytes are refused; 18 bytes is one whole nine-channel frame, so that
    // case is refused by its channel count alone.
    for (const auto& c : refused)
        EXPECT_FALSE(device->CreateBuffer(c.format, c.size))
            << c.format.channels << " " << c.format.sampleRate << " " << c.size;
    // The smallest stereo buffer, a single four-byte frame, is accepted.
    EXPECT_TRUE(device->CreateBuffer({2, kRate}, 4));
}

// Swaps SDL's audio driver for one test; SDL reads it when the audio subsystem starts.
class AudioDriver {
public:
    AudioDriver(const char* driver, const std::string& diskFile = {}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (!diskFile.empty()) setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
    }
    ~AudioDriver() {
        // The destructor leaves SDL on its dummy driver, whatever was set before.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

TEST(SoundDevice, TheDiskDriverReceivesTheMixedOutput) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tessel-sound-" + std::to_string(getpid()) + ".raw"))
                                 .string();
    {
        // The disk driver writes the mixed stream as raw samples to the named file.
        AudioDriver driver("disk", path);
        std::string error;
        auto device = Platform::SoundDevice::Open(error);
        ASSERT_TRUE(device) << error;
        // At 44100 frames a second, the 4410-frame ramp below lasts a tenth of a second.
        EXPECT_EQ(device->GetSampleRate(), kRate);
        const Samples ramp = Ramp(4410);
        auto buffer = MakeBuffer(*device, ramp, 2);
        Platform::AutoResetEvent stopped;
        buffer->SetStopEvent(&stopped);
        buffer->Play(false);
        // Returns once the one-shot buffer has played to its end.
        stopped.Wait();
        // The buffer goes before its device, and the closing brace ends the device before the file
        // is read.
        buffer.reset();
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::filesystem::remove(path);
    Samples written(bytes.size() / 2);
    std::memcpy(written.data(), bytes.data(), written.size() * 2);
    // Silence may come first, while the device starts; then the ramp, whole and in order.
    const auto start = std::find_if(written.begin(), written.end(), [](auto s) { return s; });
    // The ramp's first sample is 1000, so the first non-zero sample marks its start, and all 8820
    // of its samples must follow.
    ASSERT_GE(written.end() - start, 4410 * 2);
    EXPECT_EQ(Samples(start, start + 4410 * 2), Ramp(4410));
}

TEST(SoundDevice, AMissingDriverLeavesNoDeviceAndSaysWhy) {
    AudioDriver driver("no-such-driver");
    std::string error;
    // A driver SDL does not know makes Open return null and fill in the error.
    EXPECT_FALSE(Platform::SoundDevice::Open(error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

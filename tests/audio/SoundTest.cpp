#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "audio/OggFixture.h"
#include "audio/OggMemoryFileMediator.h"
#include "audio/Sound.h"
#include "io/IoTestFiles.h"
#include "io/PackedFileManager.h"
#include "setting/SettingManager.h"

namespace {

using AudioTest::Comments;
using AudioTest::Pcm;
using AudioTest::Slice;

constexpr int kRate = 44100;
constexpr int kBytesPerMs = kRate * 4 / 1000;  // stereo, 16 bits
// The fixture: an intro tone, a loop tone and a loud tail after the loop end.
constexpr std::int64_t kLoopStart = 8000;
constexpr std::int64_t kLoopEnd = 20000;
constexpr std::int64_t kFrames = 26000;

const Comments kLoopComments = {{"LOOPSTART", "8000"}, {"LOOPLENGTH", "12000"}};

// Waits for a worker's doing, at most five seconds.
template <typename Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class SoundTest : public testing::Test {
protected:
    // Encodes the PCM into <folder>/<name>.ogg; the file's reference decode.
    Pcm WriteOgg(const std::string& name, const Pcm& pcm, int channels,
                 const Comments& comments = {}, int rate = kRate) {
        const std::string bytes = AudioTest::EncodeOgg(pcm, channels, rate, comments);
        m_folder.Write(name + ".ogg", bytes);
        return AudioTest::DecodeOgg(bytes);
    }

    Pcm WriteFixture(const std::string& name, const Comments& comments) {
        return WriteOgg(
            name,
            AudioTest::Concat({AudioTest::Tone(kLoopStart, 2, kRate, 440, 0.3),
                               AudioTest::Tone(kLoopEnd - kLoopStart, 2, kRate, 660, 0.3),
                               AudioTest::Tone(kFrames - kLoopEnd, 2, kRate, 1500, 0.9)}),
            2, comments);
    }

    std::string PathOf(const std::string& name) const {
        return m_folder.EnginePath() + name + ".ogg";
    }

    Pcm Render(std::int64_t frames) {
        Pcm out(static_cast<std::size_t>(frames) * 2);
        // In device-sized periods, as the audio thread mixes.
        for (std::int64_t at = 0; at < frames; at += 1024)
            m_device->Render(out.data() + at * 2,
                             static_cast<int>(std::min<std::int64_t>(1024, frames - at)));
        return out;
    }

    // A reference decode laid out as the mixer plays it: mono is heard on both sides.
    static Pcm Stereo(const Pcm& mono) {
        Pcm out;
        for (std::int16_t s : mono) out.insert(out.end(), {s, s});
        return out;
    }

    IoTest::TempFolder m_folder;
    std::unique_ptr<Platform::SoundDevice> m_device = Platform::SoundDevice::OpenOffline(kRate);
};

TEST_F(SoundTest, LoopPointsNeedBothCommentsAndValidValues) {
    const struct {
        const char* name;
        Comments comments;
        std::int64_t loopStart;  // -1: played as one buffer without loop points
        std::int64_t loopEnd;
    } cases[] = {
        {"none", {}, -1, -1},
        {"start_only", {{"LOOPSTART", "8000"}}, -1, -1},
        {"length_only", {{"LOOPLENGTH", "12000"}}, -1, -1},
        {"both", kLoopComments, kLoopStart, kLoopEnd},
        {"spaced", {{"LOOPSTART", " 8000"}, {"LOOPLENGTH", "12000 "}}, kLoopStart, kLoopEnd},
        // No intro: one buffer that loops from its first sample.
        {"from_zero", {{"LOOPSTART", "0"}, {"LOOPLENGTH", "12000"}}, 0, 12000},
        {"negative", {{"LOOPSTART", "-5"}, {"LOOPLENGTH", "12000"}}, -1, -1},
        {"past_end", {{"LOOPSTART", "8000"}, {"LOOPLENGTH", "4000000000"}}, -1, -1},
        {"zero_length", {{"LOOPSTART", "8000"}, {"LOOPLENGTH", "0"}}, -1, -1},
        {"not_a_number", {{"LOOPSTART", "8k"}, {"LOOPLENGTH", "12000"}}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pcm reference = WriteFixture(c.name, c.comments);
        ASSERT_EQ(reference.size(), static_cast<std::size_t>(kFrames) * 2);

        Audio::Sound sound(1);
        ASSERT_TRUE(sound.Load(*m_device, PathOf(c.name), false));
        EXPECT_EQ(sound.HasLoopPoints(), c.loopEnd >= 0);
        EXPECT_NEAR(sound.GetLength(), kFrames * 1000.0 / kRate, 0.01);
        sound.Play(false);

        // Twice through the loop part (or once through the file and then silence).
        const std::int64_t heard = kFrames + 2 * (kLoopEnd - kLoopStart);
        Pcm expected;
        if (c.loopEnd < 0) {
            expected = reference;
        } else {
            expected = Slice(reference, 2, 0, c.loopStart);
            while (static_cast<std::int64_t>(expected.size()) < heard * 2)
                expected =
                    AudioTest::Concat({expected, Slice(reference, 2, c.loopStart, c.loopEnd)});
        }
        expected.resize(static_cast<std::size_t>(heard) * 2, 0);
        EXPECT_EQ(Render(heard), expected);
    }
}

TEST_F(SoundTest, PositionCountsFromTheFileStartAndRunsFromLoopStartToLoopEnd) {
    WriteFixture("loop", kLoopComments);
    WriteFixture("start_only", {{"LOOPSTART", "8000"}});
    Audio::Sound loop(0);
    Audio::Sound plain(1);
    ASSERT_TRUE(loop.Load(*m_device, PathOf("loop"), false));
    ASSERT_TRUE(plain.Load(*m_device, PathOf("start_only"), false));
    loop.Play(false);
    plain.Play(false);
    const struct {
        std::int64_t rendered;  // frames since the start
        std::int64_t loopFrame;
        std::int64_t plainFrame;
    } steps[] = {{4000, 4000, 4000},
                 {kLoopStart + 100, kLoopStart + 100, kLoopStart + 100},
                 {kLoopEnd + 3000, kLoopStart + 3000, kLoopEnd + 3000},
                 {kLoopEnd + 12000 + 50, kLoopStart + 50, 0}};  // the plain one has ended
    std::int64_t rendered = 0;
    for (const auto& step : steps) {
        Render(step.rendered - rendered);
        rendered = step.rendered;
        EXPECT_EQ(loop.GetPosition(), step.loopFrame * 4 / kBytesPerMs) << step.rendered;
        EXPECT_EQ(plain.GetPosition(), step.plainFrame * 4 / kBytesPerMs) << step.rendered;
    }
    EXPECT_TRUE(Eventually([&] { return !loop.IsLoopPartPending(); }));
    EXPECT_FALSE(loop.IsFinished());
    EXPECT_TRUE(plain.IsFinished());
}

TEST_F(SoundTest, EveryStopInTheIntroLeavesTheLoopToFollowTheNextPlay) {
    const Pcm reference = WriteFixture("loop", kLoopComments);
    Audio::Sound sound(0);
    ASSERT_TRUE(sound.Load(*m_device, PathOf("loop"), false));
    for (int round = 0; round < 3; ++round) {
        sound.Play(false);
        Render(3000);
        sound.Stop();
        EXPECT_EQ(sound.GetState(), Audio::Sound::Stopped);
        EXPECT_FALSE(sound.IsFinished());  // the loop part still waits
    }
    sound.Play(false);
    EXPECT_EQ(Render(kLoopEnd + 100),
              AudioTest::Concat({Slice(reference, 2, 0, kLoopEnd),
                                 Slice(reference, 2, kLoopStart, kLoopStart + 100)}));
}

// A pause in the intro hands over to the loop part, which the resume starts at the loop
// start; a pause in the loop part resumes where it stood.
TEST_F(SoundTest, APauseInTheIntroResumesAtTheLoopStartAndInTheLoopWhereItStood) {
    const Pcm reference = WriteFixture("loop", kLoopComments);
    // `count` frames as heard from file frame `from` on: after the loop end, the loop start.
    const auto heard = [&](std::int64_t from, std::int64_t count) {
        Pcm out;
        while (count > 0) {
            const std::int64_t run = std::min(count, kLoopEnd - from);
            out = AudioTest::Concat({out, Slice(reference, 2, from, from + run)});
            count -= run;
            from = kLoopStart;
        }
        return out;
    };
    const struct {
        const char* where;
        std::int64_t frames;  // played before the pause
    } starts[][3] = {{{"in the intro", 3000},
                      {"in the loop part", 4000},
                      {"in the loop part, after a turn", 9000}},
                     {{"as the intro hands over to the loop", kLoopStart + 10}}};
    for (const auto& pauses : starts) {
        Audio::Sound sound(0);
        ASSERT_TRUE(sound.Load(*m_device, PathOf("loop"), false));
        sound.Play(false);
        std::int64_t at = 0;  // the file frame that plays next
        for (const auto& pause : pauses) {
            if (!pause.where) continue;
            SCOPED_TRACE(pause.where);
            EXPECT_EQ(Render(pause.frames), heard(at, pause.frames));
            at += pause.frames;
            if (at >= kLoopEnd) at -= kLoopEnd - kLoopStart;
            sound.Pause();
            at = std::max(at, kLoopStart);
            EXPECT_TRUE(sound.IsPaused());
            EXPECT_FALSE(sound.IsLoopPartPending());
            // Time for the notify worker to act on the stop of the intro: it changes nothing.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_EQ(Render(100), Pcm(200, 0));
            EXPECT_EQ(sound.GetPosition(), at * 4 / kBytesPerMs);
            sound.Resume(false);
        }
        EXPECT_EQ(Render(kLoopEnd), heard(at, kLoopEnd));
    }
}

TEST_F(SoundTest, LoadDecodesAboutASecondAndTheWorkerTheRest) {
    const Pcm shortOne = WriteOgg("short", AudioTest::Tone(kRate / 2, 1, kRate, 440, 0.5), 1);
    const Pcm longOne = WriteOgg("long", AudioTest::Tone(kRate * 3, 1, kRate, 440, 0.5), 1);

    Audio::Sound brief(2);
    ASSERT_TRUE(brief.Load(*m_device, PathOf("short"), false));
    EXPECT_FALSE(brief.IsDecoding());
    brief.Play(false);
    EXPECT_EQ(Render(kRate / 2), Stereo(shortOne));

    Audio::Sound music(0);
    ASSERT_TRUE(music.Load(*m_device, PathOf("long"), false));
    ASSERT_TRUE(Eventually([&] { return !music.IsDecoding(); }));
    music.Play(false);
    EXPECT_EQ(Render(kRate * 3), Stereo(longOne));
}

TEST_F(SoundTest, ReleaseStopsTheDecodeWorkerAfterItsChunk) {
    // Half a minute of audio: the worker has dozens of chunks to go after the first second.
    WriteOgg("long", AudioTest::Tone(8000 * 30, 1, 8000, 300, 0.5), 1, {}, 8000);
    // The worker waits before its first chunk until the release has asked it to stop.
    std::mutex lock;
    std::condition_variable opened;
    bool waiting = false;
    bool open = false;
    int chunks = 0;
    Audio::Sound sound(0);
    sound.SetChunkGate([&] {
        std::unique_lock hold(lock);
        waiting = true;
        opened.wait(hold, [&] { return open; });
        ++chunks;
    });
    ASSERT_TRUE(sound.Load(*m_device, PathOf("long"), false));
    EXPECT_TRUE(Eventually([&] {
        std::lock_guard hold(lock);
        return waiting;
    })) << "no decode worker";

    std::thread release([&] { sound.Release(); });
    // The release stops the sound and asks the worker to stop under the sound's lock at once.
    EXPECT_TRUE(Eventually([&] { return sound.GetState() != Audio::Sound::Loaded; }));
    {
        std::lock_guard hold(lock);
        open = true;
    }
    opened.notify_all();
    release.join();
    EXPECT_EQ(chunks, 1) << "the chunk it had begun, and no more";
    EXPECT_FALSE(sound.IsDecoding());
    EXPECT_EQ(sound.GetState(), Audio::Sound::Released);
    EXPECT_EQ(sound.GetPosition(), 0u);
}

TEST_F(SoundTest, LevelIsTheMeanAbsoluteSampleWithoutWrapping) {
    // Full-scale negative on both sides: two samples of -32768 add up to 65536.
    const Pcm reference = WriteOgg("loud", Pcm(2 * 4000, -32768), 2);
    std::int64_t loudest = -1;
    for (std::int64_t i = 0; i < 4000 && loudest < 0; ++i)
        if (reference[i * 2] == -32768 && reference[i * 2 + 1] == -32768) loudest = i;
    ASSERT_GE(loudest, 0) << "the encoder rounded away every full-scale frame";

    Audio::Sound sound(2);
    EXPECT_EQ(sound.GetLevel(), 0);
    ASSERT_TRUE(sound.Load(*m_device, PathOf("loud"), false));
    sound.Play(false);
    Render(loudest);
    EXPECT_EQ(sound.GetLevel(), 32768);
}

TEST_F(SoundTest, PackedModeReadsTheArchiveEntry) {
    const Pcm reference = WriteOgg("Sound/SE/chime", AudioTest::Tone(4000, 1, kRate, 880, 0.4), 1);
    IoTest::Pack(m_folder, "Sound", "sound.pkd");
    std::filesystem::remove_all(m_folder.Path() / "Sound");
    IO::PackedFileManager archives;
    archives.Open(m_folder.EnginePath());
    Setting::SettingManager settings;
    settings.m_systemSetting.pack = 1;

    Audio::Sound missing(1);
    EXPECT_FALSE(missing.Load(*m_device, PathOf("Sound\\SE\\none"), false));
    Audio::Sound sound(1);
    ASSERT_TRUE(sound.Load(*m_device, PathOf("Sound\\SE\\chime"), false));
    sound.Play(false);
    EXPECT_EQ(Render(4000), Stereo(reference));
}

TEST_F(SoundTest, BadFilesFailToLoadOrPlayWhatTheyHold) {
    const std::string whole =
        AudioTest::EncodeOgg(AudioTest::Tone(20000, 2, kRate, 440, 0.5), 2, kRate, kLoopComments);
    m_folder.Write("empty.ogg", "");
    m_folder.Write("text.ogg", "OggS but not really");
    m_folder.Write("headers_only.ogg", whole.substr(0, 4000));
    m_folder.Write("truncated.ogg", whole.substr(0, whole.size() / 2));
    for (const char* name : {"missing", "empty", "text", "headers_only"}) {
        Audio::Sound sound(1);
        EXPECT_FALSE(sound.Load(*m_device, PathOf(name), false)) << name;
        EXPECT_EQ(sound.GetState(), Audio::Sound::Released) << name;
    }
    // The length is read from the last page there is; what was cut off stays silent.
    Audio::Sound truncated(1);
    if (truncated.Load(*m_device, PathOf("truncated"), false)) {
        truncated.Play(false);
        Render(30000);
    }
}

TEST(OggMemoryFileMediator, ReadsAndSeeksWithinTheImageOnly) {
    auto image = std::make_unique<unsigned char[]>(10);
    for (int i = 0; i < 10; ++i) image[i] = static_cast<unsigned char>(i + 1);
    auto mediator = Audio::OggMemoryFileMediator::FromImage(std::move(image), 10);
    void* source = mediator.get();
    using M = Audio::OggMemoryFileMediator;

    unsigned char out[8];
    EXPECT_EQ(M::Read(out, 1, 4, source), 4u);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(M::Tell(source), 4);
    const struct {
        std::int64_t offset;
        int origin;
        int result;
        long at;
    } seeks[] = {{6, SEEK_SET, 0, 6},  {11, SEEK_SET, -1, 6},  {-2, SEEK_CUR, 0, 4},
                 {7, SEEK_CUR, -1, 4}, {0, SEEK_END, 0, 10},   {-3, SEEK_END, 0, 7},
                 {1, SEEK_END, -1, 7}, {-11, SEEK_END, -1, 7}, {0, 7, -1, 7}};
    for (const auto& s : seeks) {
        EXPECT_EQ(M::Seek(source, s.offset, s.origin), s.result) << s.offset << " " << s.origin;
        EXPECT_EQ(M::Tell(source), s.at) << s.offset << " " << s.origin;
    }
    // Past the end the rest of the request is zero-filled; the count says what was real.
    std::fill(std::begin(out), std::end(out), 0xEE);
    EXPECT_EQ(M::Read(out, 2, 4, source), 3u);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8),
              (std::vector<unsigned char>{8, 9, 10, 0, 0, 0, 0, 0}));
    EXPECT_EQ(M::Read(out, 1, 4, source), 0u);
    EXPECT_EQ(M::Close(mediator.release()), 0);
}

}  // namespace

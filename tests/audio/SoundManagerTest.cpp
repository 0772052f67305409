/*
 * Tests the sound manager on the fixture's offline device. It covers volume mapping, file lookup,
 * load and play states, per-character voice switches, fades and ducking, gain listeners, and
 * saving and restoring to a sounddata table. Tests advance playback by mixing frames by hand (4410
 * frames at 44100 Hz are 100 ms) and run the manager's timer through Tick. The two tests that
 * initialize again with the timer thread replace m_device, because the manager owns the new
 * device. They call KillTimer before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "audio/SoundManager.h"
#include "audio/SoundManagerFixture.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"

namespace {

using Audio::Sound;
using Audio::SoundManager;

class SoundManagerTest : public AudioTest::SoundManagerFixture {
protected:
    // Loads and starts a name whose file holds `bytes`.
    void Start(int channel, const std::string& name, const std::string& bytes, bool loop = false,
               bool autoRelease = true) {
        AddSound(channel, name, bytes);
        // The load is asserted, so a missing file stops the test before Play. With autoRelease the
        // manager unloads the sound on a tick once it has finished.
        ASSERT_TRUE(m_manager.Load(name, channel, false, autoRelease)) << name;
        m_manager.Play(name, loop);
    }

    // The list is replaced in order and allVoicesEnabled is cleared, so only the list decides.
    // Each pair is a name and 1 to play or 0 to mute.
    void SetVoices(std::initializer_list<std::pair<const char*, int>> voices) {
        m_preference.characterVoices.clear();
        for (const auto& [name, play] : voices)
            m_preference.characterVoices.push_back(
                std::make_unique<Variable::Preference::CharacterVoice>(name, play));
        m_preference.allVoicesEnabled = 0;
    }
};

TEST(SoundManagerVolume, TheOptionStepsGiveTheirBufferVolumes) {
    const int expected[] = {-10000, -2370, -1770, -1170, -870, -570, 0};
    for (int step = 0; step < 7; ++step)
        EXPECT_EQ(SoundManager::ToBufferVolume(Variable::Preference::GetVolumeLevel(step)),
                  expected[step])
            << step;
    // The boundary sits at 0.1. Just below it is silence, and 0.1 itself gives -2700, a value no
    // option step lands on.
    EXPECT_EQ(SoundManager::ToBufferVolume(0.0999), -10000);
    EXPECT_EQ(SoundManager::ToBufferVolume(0.1), -2700);
}

TEST_F(SoundManagerTest, ChannelVolumesReachTheirSoundsAndIgnoreBadValues) {
    Start(1, "se", *s_second, true);
    // 0.61 gives -1170. The values below are out of range, NaN or on channels 3 and -1; none
    // changes channel 1, and channel 3 still reads 0.0.
    m_manager.SetChannelVolume(1, 0.61);
    EXPECT_EQ(VolumeOf("se"), -1170);
    const struct {
        int channel;
        double level;
    } ignored[] = {{1, 1.5}, {1, -0.1}, {1, std::nan("")}, {3, 0.5}, {-1, 0.5}};
    for (const auto& c : ignored) m_manager.SetChannelVolume(c.channel, c.level);
    EXPECT_EQ(m_manager.GetChannelVolume(1), 0.61);
    EXPECT_EQ(m_manager.GetChannelVolume(3), 0.0);
    EXPECT_EQ(VolumeOf("se"), -1170);
    EXPECT_TRUE(m_manager.SetVolume("se", 1.0));
    EXPECT_EQ(VolumeOf("se"), 0);
    EXPECT_FALSE(m_manager.SetVolume("none", 1.0));
}

TEST_F(SoundManagerTest, NamesFindTheirFilesByChannelAndFirstLetter) {
    const std::string resource = m_tree.EnginePath() + "Resource\\";
    const struct {
        int channel;
        const char* name;
        std::string path;
    } cases[] = {
        {0, "bgm01", resource + "Sound\\BGM\\bgm01.ogg"},
        {1, "door", resource + "Sound\\SE\\door.ogg"},
        {2, "a0001", resource + "Voice01\\a0001.ogg"},
        {2, "Bx", resource + "Voice02\\Bx.ogg"},
        {2, "z9", resource + "Voice26\\z9.ogg"},
        {2, "0001", resource + "VoiceEx\\0001.ogg"},
        {2, "\x83\x41\x83\x43", resource + "VoiceEx\\\x83\x41\x83\x43.ogg"},  // アイ
    };
    for (const auto& c : cases) EXPECT_EQ(SoundManager::MakeSoundPath(c.channel, c.name), c.path);
}

TEST_F(SoundManagerTest, LoadingReplacesAndNeverStarts) {
    // The variable's upper-case name matches the lower-case sound name. Loading bgm_a therefore
    // raises it from 0 to 1.
    m_systemVariables.intVariables.Add("BGM_A", 0);
    m_manager.SetChannelVolume(0, 0.61);
    AddSound(0, "bgm_a", *s_second);
    AddSound(0, "bgm_b", *s_second);
    // A load takes the channel's volume (0.61 gives -1170) but leaves the sound in Loaded, not
    // Playing.
    ASSERT_TRUE(m_manager.Load("bgm_a", 0, false, true));
    EXPECT_EQ(SoundOf("bgm_a").GetState(), Sound::Loaded);
    EXPECT_EQ(VolumeOf("bgm_a"), -1170);
    EXPECT_EQ(m_systemVariables.intVariables.Find("BGM_A"), 1);  // marked as heard

    // A second piece unloads the first, playing or not; the same name is loaded afresh.
    m_manager.Play("bgm_a", false);
    ASSERT_TRUE(m_manager.Load("bgm_b", 0, false, true));
    EXPECT_FALSE(m_manager.IsLoaded("bgm_a"));
    m_manager.Play("bgm_b", false);
    // Loading the name that is already loaded returns it to Loaded, even though it was playing.
    ASSERT_TRUE(m_manager.Load("bgm_b", 0, false, true));
    EXPECT_EQ(SoundOf("bgm_b").GetState(), Sound::Loaded);

    EXPECT_FALSE(m_manager.Load("missing", 1, false, true));
    EXPECT_FALSE(m_manager.Load("", 1, false, true));
    EXPECT_FALSE(m_manager.IsLoaded("missing"));
    // An effect name that would climb out to the music folder's file.
    EXPECT_FALSE(m_manager.Load("..\\BGM\\bgm_a", 1, false, true));
}

TEST_F(SoundManagerTest, PlayPauseStopAndResumeKeepOrResetThePosition) {
    Start(1, "se_a", *s_second);
    Start(1, "se_b", *s_second);
    // Both effects play. 4410 frames are 100 ms.
    Mix(4410);
    EXPECT_EQ(m_manager.GetPosition("se_a"), 100.0);
    m_manager.PauseChannel(1);
    Mix(4410);
    m_manager.Play("se_a", false);  // a paused sound goes on
    Mix(4410);
    // The paused mix did not advance se_a. 100 ms before the pause plus 100 ms after the resume
    // give 200.
    EXPECT_EQ(m_manager.GetPosition("se_a"), 200.0);
    m_manager.Stop("se_a");
    m_manager.Play("se_a", false);  // a stopped one starts again
    Mix(4410);
    // Stop reset the position, so the next 100 ms read 100, not 300.
    EXPECT_EQ(m_manager.GetPosition("se_a"), 100.0);

    m_manager.Stop("se_a");
    m_manager.ResumeChannel(1, false);  // restarts even a stopped sound, from its start
    EXPECT_TRUE(SoundOf("se_a").GetState() == Sound::Playing && !SoundOf("se_a").IsFinished());

    // Only effects outside the list are paused or stopped. se_b keeps playing throughout.
    m_manager.PauseSeExcept({"se_b"});
    EXPECT_TRUE(SoundOf("se_a").IsPaused());
    EXPECT_FALSE(SoundOf("se_b").IsPaused());
    m_manager.ResumePausedSe();
    EXPECT_EQ(SoundOf("se_a").GetState(), Sound::Playing);
    m_manager.StopSeExcept({"se_b"});
    EXPECT_EQ(SoundOf("se_a").GetState(), Sound::Stopped);
    EXPECT_EQ(SoundOf("se_b").GetState(), Sound::Playing);
    // s_second holds kRate frames, which is one second.
    EXPECT_EQ(m_manager.GetLength("se_b"), 1000.0);
}

TEST_F(SoundManagerTest, PerCharacterSwitchesDecideWhichVoicesPlay) {
    // The first entry that names the voice decides, "Other" decides for the rest, and the
    // list ends at an empty name.
    SetVoices({{"aoi", 1}, {"ren & kai", 0}, {"Other", 0}, {"", 1}, {"mio", 1}});
    const struct {
        const char* voice;
        bool enabled;
    } cases[] = {{"aoi_001", true},
                 {"kai_003", false},
                 {"x_ren", false},
                 {"mio_001", false},
                 {"sys_001", false}};
    for (const auto& c : cases)
        EXPECT_EQ(SoundManager::IsVoiceEnabled(c.voice), c.enabled) << c.voice;
    SetVoices({{"aoi", 0}});
    EXPECT_TRUE(SoundManager::IsVoiceEnabled("sys_001"));  // no "Other": plays
    m_preference.allVoicesEnabled = 1;
    // allVoicesEnabled turns on every voice, whatever the list says.
    EXPECT_TRUE(SoundManager::IsVoiceEnabled("aoi_001"));

    // A switched-off voice loads silent and is kept just above silence by every tick.
    SetVoices({{"aoi", 1}, {"kai", 0}});
    Start(2, "aoi_001", *s_second);
    Start(2, "kai_001", *s_second);
    // Channel 2 is still at its default full level, so the enabled voice loads at 0 and the muted
    // one at -10000.
    EXPECT_EQ(VolumeOf("aoi_001"), 0);
    EXPECT_EQ(VolumeOf("kai_001"), -10000);
    m_manager.SetChannelVolume(2, 0.61);
    // SetChannelVolume brings the muted voice up to the channel level as well. Only the next tick
    // puts it back near silence.
    EXPECT_EQ(VolumeOf("kai_001"), -1170);
    Tick();
    EXPECT_EQ(VolumeOf("aoi_001"), -1170);
    // The muted voice sits at -9900, not -10000. The ducking test below counts such a voice as
    // heard.
    EXPECT_EQ(VolumeOf("kai_001"), -9900);
}

// The timer thread reads the switches while the main thread flips them (a race that
// ThreadSanitizer reports unless they are atomic).
TEST_F(SoundManagerTest, TheTimerThreadFollowsSwitchesFlippedWhileItRuns) {
    SetVoices({{"aoi", 1}});
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    m_device = device.get();
    // The second argument starts the timer thread, which ticks on its own. m_device now points at
    // the new device, because the manager owns it.
    m_manager.Initialize(std::move(device), true);
    Start(2, "aoi_001", *s_second);  // never mixed, so it plays for as long as the test runs
    const auto volumeBecomes = [&](int volume) {
        // Ticks run while the main thread holds no lock of the manager's.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * SoundManager::kTimerPeriodMs));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (VolumeOf("aoi_001") != volume && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return VolumeOf("aoi_001") == volume;
    };
    // Each flip is made on the shared preference object, which the timer thread reads while the
    // main thread writes.
    m_preference.characterVoices[0]->play = 0;
    EXPECT_TRUE(volumeBecomes(-9900));
    m_preference.allVoicesEnabled = 1;
    EXPECT_TRUE(volumeBecomes(0));
    m_preference.allVoicesEnabled = 0;
    EXPECT_TRUE(volumeBecomes(-9900));
    m_preference.characterVoices[0]->play = 1;
    EXPECT_TRUE(volumeBecomes(0));
    // This stops the thread before the test returns.
    m_manager.KillTimer();
}

TEST_F(SoundManagerTest, AThousandMillisecondFadeOutStopsTheSound) {
    Start(0, "bgm", *s_second);
    m_manager.FadeOut("bgm", 1000);
    EXPECT_EQ(SoundOf("bgm").GetState(), Sound::FadingOut);
    // At this rate 1000 ms are 20 ticks, and the volume steps by 150 each tick.
    Tick(10);
    EXPECT_EQ(VolumeOf("bgm"), -1500);  // linear to -3000 over the time
    Tick(10);
    EXPECT_EQ(VolumeOf("bgm"), -3000);
    Tick(39);  // then 50 a tick to -5000
    EXPECT_EQ(VolumeOf("bgm"), -4950);
    EXPECT_EQ(SoundOf("bgm").GetState(), Sound::FadingOut);
    Tick();
    EXPECT_EQ(SoundOf("bgm").GetState(), Sound::Stopped);
    // The sound was started with autoRelease, so the tick after it stops unloads it.
    Tick();
    EXPECT_FALSE(m_manager.IsLoaded("bgm"));
}

// Each case starts "bgm" without autoRelease, so a stopped sound stays loaded for the checks.
// Afterwards it is unloaded and channel 0 is set back to 1.0, so no case leaks into the next.
TEST_F(SoundManagerTest, EveryFadeEndsAtItsTarget) {
    const struct {
        const char* name;
        void (*act)(SoundManager&, Sound&);  // on "bgm", playing at volume 0
        int ticks;
        int volume;
        int state;
    } cases[] = {
        {"shorter than a tick stops at once",
         [](SoundManager& m, [[maybe_unused]] Sound& bgm) { m.FadeOut("bgm", 40); }, 0, 0,
         Sound::Stopped},
        {"from silence stops on the next tick",
         [](SoundManager& m, [[maybe_unused]] Sound& bgm) {
             m.SetVolume("bgm", 0.0);
             // At -10000 the sound is already below every fade target, so one tick stops it
             // without changing its volume.
             m.FadeOut("bgm", 1000);
         },
         1, -10000, Sound::Stopped},
        {"a second fade-out replaces the first",
         [](SoundManager& m, [[maybe_unused]] Sound& bgm) {
             m.FadeOut("bgm", 100);
             // After one tick the volume is -150, one step of a fresh 1000 ms fade. The 100 ms
             // fade left no trace.
             m.FadeOut("bgm", 1000);
         },
         1, -150, Sound::FadingOut},
        {"a fade-out replaces a fade-in and stops from -3000",
         [](SoundManager& m, [[maybe_unused]] Sound& bgm) {
             m.FadeIn("bgm", 1000);
             // The 40 ticks at 50 each are exactly the way from -3000 to -5000. The fade-out does
             // not start its linear part from wherever the fade-in had reached.
             m.FadeOut("bgm", 1000);
         },
         40, -5000, Sound::Stopped},
        {"a step that truncates to 0 still falls",
         [](SoundManager& m, [[maybe_unused]] Sound& bgm) {
             bgm.SetVolume(-2990);
             // 100000 ms are 2000 ticks. The linear step from -2990 toward -3000 rounds to
             // nothing, yet the sound still reaches -3000 and then -5000 within 50 ticks.
             m.FadeOut("bgm", 100000);
         },
         50, -5000, Sound::Stopped},
        {"a fade-in never steps past its target",
         [](SoundManager& m, [[maybe_unused]] Sound& bgm) {
             m.FadeIn("bgm", 1000);
             m.OnTimer();
             m.SetVolume("bgm", 0.97);  // -90: one more step of 150 would pass 0
         },
         1, 0, Sound::Playing},
        {"a fade-in on a muted channel stays silent",
         [](SoundManager& m, [[maybe_unused]] Sound& bgm) {
             m.SetChannelVolume(0, 0.01);
             // A level of 0.01 is below 0.1, so the fade-in's target is -10000 and it never rises.
             m.FadeIn("bgm", 1000);
             EXPECT_EQ(bgm.GetVolume(), -10000);
         },
         1, -10000, Sound::Playing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(0, "bgm", *s_second, false, false);
        // The sound reference is taken before act runs. No case unloads the sound, so the
        // reference stays valid.
        c.act(m_manager, SoundOf("bgm"));
        Tick(c.ticks);
        EXPECT_EQ(VolumeOf("bgm"), c.volume);
        EXPECT_EQ(SoundOf("bgm").GetState(), c.state);
        if (c.state != Sound::FadingOut) {
            // For a stopped or playing sound, 100 more ticks change nothing. This shows no fade is
            // still running.
            Tick(100);  // nothing left running
            EXPECT_EQ(VolumeOf("bgm"), c.volume);
        }
        m_manager.Unload("bgm");
        m_manager.SetChannelVolume(0, 1.0);
    }
}

TEST_F(SoundManagerTest, AFadedOutSoundPlayedAgainIsNotUnloaded) {
    Start(1, "se", *s_second);
    m_manager.FadeOut("se", 40);
    // A 40 ms fade is shorter than a tick, so it finishes at once.
    EXPECT_TRUE(SoundOf("se").IsFinished());
    m_manager.Play("se", false);
    Tick();
    EXPECT_TRUE(m_manager.IsLoaded("se"));
    // One frame past the one-second tone ends it. Only now does the tick unload it.
    Mix(kRate + 1);
    Tick();
    EXPECT_FALSE(m_manager.IsLoaded("se"));
}

TEST_F(SoundManagerTest, MusicGoesToHalfUnderAVoiceAndBackInFiveTicks) {
    m_settings.m_systemSetting.bgmFadeWhenPlayVoice = 1;
    const struct {
        double level;
        bool characterOff;  // a muted voice (-9900) still counts as heard
        int full;
        int half;
        int down;
        int up;
    } cases[] = {{0.61, false, -1170, -2085, -183, 183},
                 {1.0, true, 0, -1500, -300, 300},
                 {0.21, false, -2370, -2685, -63, 63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        SetVoices({{"kai", c.characterOff ? 0 : 1}});
        m_manager.SetChannelVolume(0, c.level);
        Start(0, "bgm", *s_second, true);
        Start(2, "kai_001", *s_second);
        Tick();  // the ramp starts
        EXPECT_EQ(SoundOf("bgm").GetState(), Sound::Ducking);
        for (int tick = 1; tick <= 5; ++tick) {
            Tick();
            EXPECT_EQ(VolumeOf("bgm"), c.full + tick * c.down) << tick;
        }
        EXPECT_EQ(VolumeOf("bgm"), c.half);
        // Once ducked, the music holds at the half level for as long as the voice plays.
        Tick(3);
        EXPECT_EQ(VolumeOf("bgm"), c.half);

        m_manager.Unload("kai_001");
        // The first tick after the voice is gone only switches the music to Restoring. The next
        // five ticks climb back to the channel level and return it to Playing.
        Tick();
        EXPECT_EQ(SoundOf("bgm").GetState(), Sound::Restoring);
        for (int tick = 1; tick <= 5; ++tick) {
            Tick();
            EXPECT_EQ(VolumeOf("bgm"), c.half + tick * c.up) << tick;
        }
        EXPECT_EQ(VolumeOf("bgm"), c.full);
        EXPECT_EQ(SoundOf("bgm").GetState(), Sound::Playing);
    }
}

TEST_F(SoundManagerTest, QuietMusicGoesSilentUnderAVoiceAndFadingMusicIsLeftAlone) {
    m_settings.m_systemSetting.bgmFadeWhenPlayVoice = 1;
    m_manager.SetChannelVolume(0, 0.19);
    Start(0, "bgm", *s_second, true);
    Start(2, "aoi_001", *s_second);
    // At 0.19 the ducked music goes all the way to -10000 within 200 ticks.
    Tick(200);
    EXPECT_EQ(VolumeOf("bgm"), -10000);

    m_manager.Unload("aoi_001");
    m_manager.SetChannelVolume(0, 1.0);
    // These ticks give the music time to come back from the duck before the fade starts.
    Tick(20);
    m_manager.FadeOut("bgm", 100000);
    Start(2, "aoi_001", *s_second);
    Tick(3);
    EXPECT_EQ(SoundOf("bgm").GetState(), Sound::FadingOut);
    // At full level a duck steps -300 a tick. -3 after three ticks is therefore the fade's own
    // step alone.
    EXPECT_EQ(VolumeOf("bgm"), -3);  // its own ramp only
}

// Records what it is told and on which thread.
struct Recorder : SoundManager::IGainListener {
    // onCall runs inside the notification, so a test can add or remove listeners while the manager
    // is telling them.
    void OnGain(std::uint16_t level, std::int32_t position) override {
        calls.emplace_back(level, position);
        threads.push_back(std::this_thread::get_id());
        if (onCall) onCall();
    }
    std::vector<std::pair<std::uint16_t, std::int32_t>> calls;
    std::vector<std::thread::id> threads;
    std::function<void()> onCall;
};

TEST_F(SoundManagerTest, GainListenersHearLevelsAndTheEndOnTheMainThread) {
    Start(2, "aoi_001", *s_short);
    Recorder lips, unloaded, removed;
    m_manager.AddGainListener("aoi_001", &lips);
    m_manager.AddGainListener("aoi_001", &lips);  // once only
    m_manager.AddGainListener("aoi_001", &removed);
    // A listener on a name that is not loaded is never told anything.
    m_manager.AddGainListener("none", &unloaded);
    // 441 frames are 10 ms, which is the position reported.
    Mix(441);
    m_manager.NotifyGainListeners();
    ASSERT_EQ(lips.calls.size(), 1u);
    EXPECT_EQ(lips.calls[0].second, 10);
    EXPECT_EQ(lips.calls[0].first, SoundOf("aoi_001").GetLevel());

    // The voice ends: the timer unloads it and leaves the news for the main thread.
    Mix(kRate);
    // OnTimer runs on another thread. It unloads the finished voice but does not call the
    // listeners, which hear the end only through the next NotifyGainListeners on the main thread.
    std::thread timer([this] { m_manager.OnTimer(); });
    timer.join();
    EXPECT_FALSE(m_manager.IsLoaded("aoi_001"));
    EXPECT_EQ(lips.calls.size(), 1u);
    // A listener removed before the feed gets no end notice. Its one call is the earlier level
    // round.
    m_manager.RemoveGainListener(&removed);
    m_manager.NotifyGainListeners();
    // The second feed does not repeat the end notice.
    m_manager.NotifyGainListeners();
    ASSERT_EQ(lips.calls.size(), 2u);
    EXPECT_EQ(lips.calls[1], (std::pair<std::uint16_t, std::int32_t>{0, -1}));
    EXPECT_EQ(lips.threads[1], std::this_thread::get_id());
    EXPECT_EQ(removed.calls.size(), 1u);
    EXPECT_TRUE(unloaded.calls.empty());

    // Unload and Clear tell nobody; a listener may leave while it is told.
    Start(2, "aoi_001", *s_short);
    Start(2, "aoi_002", *s_short);
    m_manager.AddGainListener("aoi_001", &unloaded);
    m_manager.AddGainListener("aoi_001", &lips);
    m_manager.AddGainListener("aoi_002", &lips);
    // lips watches two voices but removes itself during its first call. So it is told once: its
    // count goes from 2 to 3.
    lips.onCall = [&] { m_manager.RemoveGainListener(&lips); };
    m_manager.NotifyGainListeners();
    EXPECT_EQ(lips.calls.size(), 3u);
    m_manager.Unload("aoi_001");
    m_manager.Clear();
    Tick();
    m_manager.NotifyGainListeners();
    // After Unload and Clear, the tick and the feed add no end notice for that listener.
    EXPECT_EQ(unloaded.calls.size(), 1u);  // the level before the Unload only
}

// A listener that deletes another listener of the same sound, one told after it: the deleted
// one hears nothing more, neither in the level round nor in the end round (the sanitizers
// watch).
TEST_F(SoundManagerTest, AListenerMayDeleteAnotherOneBeforeItsTurn) {
    Start(2, "aoi_001", *s_short);
    auto other = std::make_unique<Recorder>();
    Recorder first;
    // first was added before other, so it is told first in each round. Deleting other during
    // first's call must keep other's turn from running.
    first.onCall = [&] {
        if (!other) return;
        m_manager.RemoveGainListener(other.get());
        other.reset();
    };
    m_manager.AddGainListener("aoi_001", &first);
    m_manager.AddGainListener("aoi_001", other.get());
    m_manager.NotifyGainListeners();
    EXPECT_EQ(other, nullptr);

    // In the end round, first receives (0, -1) as its second call, and the newly made other is
    // deleted again before its turn.
    other = std::make_unique<Recorder>();
    m_manager.AddGainListener("aoi_001", other.get());
    Mix(kRate);
    Tick();
    ASSERT_FALSE(m_manager.IsLoaded("aoi_001"));
    m_manager.NotifyGainListeners();
    EXPECT_EQ(other, nullptr);
    ASSERT_EQ(first.calls.size(), 2u);
    EXPECT_EQ(first.calls[1], (std::pair<std::uint16_t, std::int32_t>{0, -1}));
}

// The timer queues the end of a voice for the main thread's next feed; a listener that has
// moved on meanwhile, to another voice or past an unloaded voice channel, must not take it
// for the end of what it watches now.
TEST_F(SoundManagerTest, AQueuedEndNoticeArrivesOnlyWhileItsListenerWatchesNothingNewer) {
    struct Case {
        const char* between;
        std::function<void(Recorder&)> act;
        bool told;
    };
    const Case cases[] = {
        {"nothing", [](Recorder&) {}, true},
        {"another voice watched",
         [this](Recorder& listener) {
             Start(2, "aoi_002", *s_second);
             m_manager.AddGainListener("aoi_002", &listener);
         },
         false},
        {"a name that is not loaded", [this](Recorder& l) { m_manager.AddGainListener("x", &l); },
         true},
        {"the voice channel unloaded", [this](Recorder&) { m_manager.UnloadChannel(2); }, false},
        {"the effect channel unloaded", [this](Recorder&) { m_manager.UnloadChannel(1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        // Clear between cases keeps listeners and queued notices from one case out of the next.
        m_manager.Clear();
        Start(2, "aoi_001", *s_short);
        Recorder listener;
        m_manager.AddGainListener("aoi_001", &listener);
        Mix(kRate);
        // The voice has ended and the tick has queued its end notice before act runs.
        Tick();
        ASSERT_FALSE(m_manager.IsLoaded("aoi_001"));
        c.act(listener);
        m_manager.NotifyGainListeners();
        const std::pair<std::uint16_t, std::int32_t> end{0, -1};
        EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), end), c.told ? 1 : 0);
    }
    m_manager.Clear();
}

TEST_F(SoundManagerTest, SavesMusicAndLoopingEffectsAndRestoresThemPausedOrPlaying) {
    SQLite::Connection db;
    ASSERT_TRUE(db.Open(":memory:"));
    ASSERT_TRUE(db.Execute(
        "CREATE TABLE sounddata (playdata_id INTEGER, filename TEXT CHECK (filename <> 'bad'),"
        " type INTEGER, loop INTEGER, is_pause INTEGER, volume REAL);"
        "INSERT INTO sounddata VALUES (3, 'old', 0, 1, 0, NULL), (9, 'other', 0, 1, 0, NULL);"));
    // Each row is written as name:type,loop,pause, sorted by filename, so a whole playdata_id
    // compares as one string.
    const auto rows = [&](int id) {
        const auto query = db.Prepare(
            "SELECT filename, type, loop, is_pause FROM sounddata WHERE playdata_id = ? "
            "ORDER BY filename");
        query->BindInt(1, id);
        std::string all;
        while (query->Step()) {
            std::string name;
            query->ColumnText(0, name);
            all += name + ":" + std::to_string(query->ColumnInt(1)) +
                   std::to_string(query->ColumnInt(2)) + std::to_string(query->ColumnInt(3)) + " ";
        }
        return all;
    };

    Start(0, "bgm", *s_looped);
    Start(1, "rain", *s_second, true);
    Start(1, "door", *s_second, false);
    Start(2, "aoi_001", *s_second);
    // A script turned the rain down; the music plays at its channel's level.
    ASSERT_TRUE(m_manager.SetVolume("rain", 0.5));
    EXPECT_TRUE(m_manager.SaveState(db, 3));
    // The non-looping door effect and the voice are not saved. The music is saved with loop 1 even
    // though Start gave it no loop.
    EXPECT_EQ(rows(3), "bgm:010 rain:110 ");
    EXPECT_EQ(rows(9), "other:010 ");
    m_manager.PauseChannel(0);
    EXPECT_TRUE(m_manager.SaveState(db, 4));
    // The pause flag comes from PauseChannel(0).
    EXPECT_EQ(rows(4), "bgm:011 rain:110 ");

    // A failed insert keeps the rows that were there, and says so.
    Start(1, "bad", *s_second, true);
    EXPECT_FALSE(m_manager.SaveState(db, 3));
    EXPECT_EQ(rows(3), "bgm:010 rain:110 ");

    // Restoring id 4 unloads the voice that is not in the saved rows. It brings back the music
    // paused and the rain playing and looping.
    m_manager.RestoreState(4, db);
    EXPECT_FALSE(m_manager.IsLoaded("aoi_001"));
    EXPECT_TRUE(SoundOf("bgm").IsPaused());
    EXPECT_EQ(SoundOf("bgm").GetState(), Sound::Paused);
    EXPECT_EQ(SoundOf("rain").GetState(), Sound::Playing);
    EXPECT_TRUE(SoundOf("rain").IsLooping());
    m_manager.RestoreState(3, db);
    EXPECT_EQ(SoundOf("bgm").GetState(), Sound::Playing);
    // The rain comes back at its stored 0.5, while the music plays at its channel's level.
    EXPECT_EQ(SoundOf("rain").GetVolume(), SoundManager::ToBufferVolume(0.5));
    EXPECT_EQ(SoundOf("bgm").GetVolume(), SoundManager::ToBufferVolume(1.0));
    // A row written before the volume was kept plays at the channel's level.
    ASSERT_TRUE(db.Execute("UPDATE sounddata SET volume = NULL WHERE playdata_id = 3"));
    m_manager.RestoreState(3, db);
    EXPECT_EQ(SoundOf("rain").GetVolume(), SoundManager::ToBufferVolume(1.0));
    // So does a stored volume that is no level (a damaged or hand-edited row).
    ASSERT_TRUE(db.Execute("UPDATE sounddata SET volume = 7 WHERE playdata_id = 3"));
    m_manager.RestoreState(3, db);
    EXPECT_EQ(SoundOf("rain").GetVolume(), SoundManager::ToBufferVolume(1.0));

    // This database has no sounddata table. Restoring from it still unloads what was playing and
    // loads nothing.
    SQLite::Connection empty;
    ASSERT_TRUE(empty.Open(":memory:"));
    m_manager.RestoreState(3, empty);
    EXPECT_FALSE(m_manager.IsLoaded("bgm"));
}

TEST_F(SoundManagerTest, TheTimerThreadUnloadsFinishedSounds) {
    auto device = Platform::SoundDevice::OpenOffline(kRate);
    m_device = device.get();
    m_manager.Initialize(std::move(device), true);
    Start(1, "door", *s_short);
    // The short tone is 0.1 s, so one second of mixing runs past its end. The timer thread then
    // gets up to five seconds to unload it.
    Mix(kRate);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (m_manager.IsLoaded("door") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(m_manager.IsLoaded("door"));
    m_manager.KillTimer();
}

TEST(SoundManagerDevice, WithoutADeviceEverythingIsSilentAndHarmless) {
    // No audio driver can open, so the manager has no device. Loading fails, and the other calls
    // must do nothing. The variable is set back to "dummy" afterwards for the tests that follow.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SoundManager manager;
        manager.Initialize();
        EXPECT_FALSE(manager.Load("bgm", 0, false, true));
        manager.Play("bgm", true);
        manager.FadeOutChannel(-1, 1000);
        manager.OnTimer();
        manager.NotifyGainListeners();
        EXPECT_EQ(manager.GetPosition("bgm"), 0.0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace

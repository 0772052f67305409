// Every loaded sound, by name, on three channels: 0 music, 1 sound effects, 2 voices.
//
// Each channel has a linear level from the options (0 to 1; below 0.1 is silence) turned
// into buffer volume by ToBufferVolume. A name finds its file by MakeSoundPath. A 50 ms timer
// unloads finished sounds, runs the fades, mutes the voices of switched-off characters and
// lowers the music under voices (SystemSetting.bgmFadeWhenPlayVoice). Gain listeners watch a
// sound for lip-sync: NotifyGainListeners (main thread, every 50 ms) gives them its level and
// position, and position -1 with level 0 once the sound has ended and been unloaded.
//
// Threads: the main thread calls everything; the timer thread runs OnTimer. Both hold the
// manager's recursive lock for a whole operation, and take a sound's lock only inside it.
// Listeners are called on the main thread only: the timer queues its end notices for the
// next NotifyGainListeners, so a listener may change scene objects. A queued notice belongs to
// a sound already gone; it is dropped when its listener is registered for a sound again or its
// sound's channel is unloaded, so that it never ends what the listener watches by then.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundTimer.h"
#include "platform/sound.h"
#include "utility/Singleton.h"

namespace SQLite {
class Connection;
}

namespace Audio {

class SoundManager : public Utility::Singleton<SoundManager> {
public:
    class IGainListener {
    public:
        virtual ~IGainListener() = default;
        // The momentary 16-bit level and the play position in milliseconds of a watched
        // sound; level 0 and position -1 once it has ended and been unloaded.
        virtual void OnGain(std::uint16_t level, std::int32_t position) = 0;
    };

    // One volume ramp of one sound, one step per tick.
    struct Fade {
        Sound* sound;  // not owned: a sound's entries go when it is unloaded
        int step;      // below 0 ramps down, otherwise up
        int target;    // kFadeOutTarget stops the sound at the end
    };
    static constexpr int kFadeOutTarget = -5000;
    static constexpr int kTimerPeriodMs = 50;

    SoundManager();
    ~SoundManager() override;

    // Opens the default playback device and starts the timer. Without a device the engine
    // runs silent: a log line, every Load fails and no timer runs.
    void Initialize();
    // The same on a given device; tests and benchmarks give an offline one and may tick
    // OnTimer themselves.
    void Initialize(std::unique_ptr<Platform::SoundDevice> device, bool startTimer);
    // Shutdown, in this order: the timer must stop before Clear, the sounds go before the
    // device. The destructor does all three.
    void KillTimer();
    void Clear();
    void ReleaseDevice();
    // The device the sounds play on (movies mix their sound into it too); null when silent.
    Platform::SoundDevice* GetDevice() const { return m_device.get(); }

    // ---- Loading (main thread) -----------------------------------------------------------
    // Loads a name on a channel, replacing a sound of that name (and, for music, every other
    // music); does not start it. False, with a log line, when the file cannot be loaded.
    bool Load(const std::string& name, int channel, bool ignoreLoopPoints, bool autoRelease);
    void Unload(const std::string& name);
    // Also drops the end notices still queued for sounds of the channel.
    void UnloadChannel(int channel);
    // Every sound but the paused ones, which wait for the scene that paused them to resume:
    // a movie over the play scene takes the speakers only for its own time.
    void UnloadAllButPaused();
    bool IsLoaded(const std::string& name);
    // The sound of a name, or null; valid until it is unloaded (the timer unloads finished
    // auto-release sounds).
    Sound* FindSound(const std::string& name);

    // ---- Playback ------------------------------------------------------------------------
    void Play(const std::string& name, bool loop);
    void Stop(const std::string& name);
    void StopChannel(int channel);
    void StopSeExcept(const std::vector<std::string>& names);
    void PauseChannel(int channel);
    void PauseSeExcept(const std::vector<std::string>& names);
    void ResumeChannel(int channel, bool once);
    void ResumePausedSe();
    bool SetVolume(const std::string& name, double level);
    // Levels 0 to 1 on channels 0 to 2; anything else is ignored.
    void SetChannelVolume(int channel, double level);
    double GetChannelVolume(int channel);
    double GetLength(const std::string& name);
    double GetPosition(const std::string& name);
    // True when the name is not loaded, or its sound was started and is no longer heard
    // (played to its end or stopped) and is not paused.
    bool HasEnded(const std::string& name);

    // ---- Saved games ---------------------------------------------------------------------
    // Stores the music and the looping sound effects of a save id, whole or not at all; false
    // when nothing was stored.
    bool SaveState(SQLite::Connection& connection, int saveId);
    // Replaces every sound by those stored for a save id and starts them.
    void RestoreState(int saveId, SQLite::Connection& connection);

    // ---- Fades, timer and gain listeners ---------------------------------------------------
    // Lowers to -3000 over the time, then 50 per tick to -5000, where the sound stops.
    // Under one tick: stops at once and counts as finished.
    void FadeOut(const std::string& name, int milliseconds);
    // From -3000 (or the muted channel's silence) up to the channel's volume over the time;
    // the caller plays the sound.
    void FadeIn(const std::string& name, int milliseconds);
    // Every sound of a channel, or every sound for channel -1.
    void FadeOutChannel(int channel, int milliseconds);
    void FadeOutAllButPaused(int milliseconds);
    // Registers a listener of a loaded sound and drops its end notices still queued.
    void AddGainListener(const std::string& name, IGainListener* listener);
    void RemoveGainListener(IGainListener* listener);
    // Main thread: hands every listener its sound's level and position, after the end
    // notices the timer queued.
    void NotifyGainListeners();
    // One tick: unload finished sounds, fades, voice muting, music ducking.
    void OnTimer();

    // ---- Helpers -------------------------------------------------------------------------
    // Linear level -> buffer volume: below 0.1 silence (-10000), else level x 3000 - 3000.
    static int ToBufferVolume(double level);
    // The file of a name with ".ogg": voices in the resource folder's "VoiceNN" (A=01 to Z=26
    // by the first letter, "VoiceEx" otherwise), the others in the sound folder's "BGM" or
    // "SE".
    static std::string MakeSoundPath(int channel, const std::string& name);
    // Whether the player's per-character switches let a voice play.
    static bool IsVoiceEnabled(const std::string& name);

private:
    // Each runs under m_lock.
    void RemoveFades(const Sound* sound);
    void RemoveRegistrations(Sound* sound);
    void UnloadFinished();
    void UpdateFades();
    void UpdateVoiceMute();
    void UpdateMusicDucking();
    bool IsRegistered(Sound* sound, const IGainListener* listener) const;
    void DropEndNotices(const IGainListener* listener);
    int ChannelBufferVolume(int channel) const;
    template <typename Action>
    void ForEachOfChannel(int channel, Action action);
    std::vector<std::string> NamesNotPaused();

    std::unique_ptr<SoundTimer> m_timer;  // null when none runs
    bool musicDucked = false;
    std::unique_ptr<Platform::SoundDevice> m_device;  // null: silent
    std::recursive_mutex m_lock;
    std::array<double, 3> channelVolumes = {1.0, 1.0, 1.0};
    std::map<std::string, std::unique_ptr<Sound>> sounds;
    std::multimap<Sound*, IGainListener*> gainListeners;
    std::list<Fade> fades;
    // Listeners of sounds the timer unloaded, waiting for their end notice on the main
    // thread, with the channel their sound was on.
    struct EndNotice {
        IGainListener* listener;
        int channel;
    };
    std::vector<EndNotice> m_endNotices;
};

}  // namespace Audio

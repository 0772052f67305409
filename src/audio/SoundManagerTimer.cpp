// The sound manager's work over time: the 50 ms tick, fades, voice muting, music ducking
// and the gain listeners.
//
// Every fade ends, and ends at its target: steps are never 0, a step never passes the
// target (a volume past 0 or below -10000 would be refused and leave the ramp stuck), and a
// ramp that finds its sound already past the target ends without moving it back.
#include <algorithm>
#include <cstdint>

#include "audio/SoundManager.h"
#include "setting/SettingManager.h"

namespace Audio {
namespace {

// Volumes at or below this fall by 50 per tick whatever the ramp's step.
constexpr int kSlowFadeVolume = -3000;
constexpr int kSlowFadeStep = 50;
// A voice muted by its character's switch: not -10000, so that it still counts as heard
// for the music ducking.
constexpr int kMutedVoiceVolume = -9900;
// Ticks over which the music goes down under a voice and up again.
constexpr int kDuckingTicks = 10;

// The step of a ramp down from `volume` that reaches -3000 in `ticks` ticks.
int StepDown(int volume, std::int64_t ticks) {
    if (volume <= kSlowFadeVolume) return -kSlowFadeStep;
    return static_cast<int>(std::min<std::int64_t>(-1, -((volume - kSlowFadeVolume) / ticks)));
}

}  // namespace

// ---- Fades -------------------------------------------------------------------------------

void SoundManager::FadeOut(const std::string& name, int milliseconds) {
    std::lock_guard lock(m_lock);
    Sound* sound = FindSound(name);
    if (!sound) return;
    const std::int64_t ticks = static_cast<std::uint32_t>(milliseconds) / kTimerPeriodMs;
    RemoveFades(sound);
    if (ticks == 0) {
        sound->StopByFade();
        return;
    }
    fades.push_back({sound, StepDown(sound->GetVolume(), ticks), kFadeOutTarget});
    sound->SetState(Sound::FadingOut);
}

void SoundManager::FadeIn(const std::string& name, int milliseconds) {
    std::lock_guard lock(m_lock);
    Sound* sound = FindSound(name);
    if (!sound) return;
    const int target = ChannelBufferVolume(sound->GetChannel());
    // A muted channel's sound starts at its silence instead of being heard at -3000.
    const int start = std::min(kSlowFadeVolume, target);
    sound->SetVolume(start);
    sound->SetScriptLevel(std::nullopt);  // it rises to its channel's level
    const std::int64_t ticks =
        std::max<std::int64_t>(1, static_cast<std::uint32_t>(milliseconds) / kTimerPeriodMs);
    const auto step = static_cast<int>(std::max<std::int64_t>(1, (target - start) / ticks));
    fades.push_back({sound, step, target});
    sound->SetState(Sound::FadingIn);
}

void SoundManager::FadeOutChannel(int channel, int milliseconds) {
    std::lock_guard lock(m_lock);
    std::vector<std::string> names;
    for (const auto& [name, sound] : sounds)
        if (channel == -1 || sound->GetChannel() == channel) names.push_back(name);
    for (const std::string& name : names) FadeOut(name, milliseconds);
}

void SoundManager::FadeOutAllButPaused(int milliseconds) {
    for (const std::string& name : NamesNotPaused()) FadeOut(name, milliseconds);
}

void SoundManager::RemoveFades(const Sound* sound) {
    fades.remove_if([sound](const Fade& fade) { return fade.sound == sound; });
}

void SoundManager::UpdateFades() {
    for (auto entry = fades.begin(); entry != fades.end();) {
        Sound& sound = *entry->sound;
        const int volume = sound.GetVolume();
        const bool down = entry->step < 0;
        bool ended = down ? volume <= entry->target : volume >= entry->target;
        if (!ended) {
            int next =
                down ? (volume <= kSlowFadeVolume ? volume - kSlowFadeStep : volume + entry->step)
                     : volume + entry->step;
            next = down ? std::max(next, entry->target) : std::min(next, entry->target);
            sound.SetVolume(next);
            const int reached = sound.GetVolume();
            ended = down ? reached <= entry->target : reached >= entry->target;
        }
        if (!ended) {
            ++entry;
            continue;
        }
        if (down && entry->target == kFadeOutTarget)
            sound.Stop();
        else
            sound.SetState(sound.IsPaused() ? Sound::Paused : Sound::Playing);
        entry = fades.erase(entry);
    }
}

// ---- The tick ----------------------------------------------------------------------------

void SoundManager::OnTimer() {
    std::lock_guard lock(m_lock);
    UnloadFinished();
    UpdateFades();
    UpdateVoiceMute();
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (settings && settings->m_systemSetting.bgmFadeWhenPlayVoice == 1) UpdateMusicDucking();
}

void SoundManager::UnloadFinished() {
    for (auto entry = sounds.begin(); entry != sounds.end();) {
        Sound* sound = entry->second.get();
        if (!sound->IsAutoRelease() || !sound->IsFinished() || sound->IsPaused() ||
            sound->GetState() == Sound::Loaded) {
            ++entry;
            continue;
        }
        const auto [first, last] = gainListeners.equal_range(sound);
        for (auto registration = first; registration != last; ++registration)
            m_endNotices.push_back({registration->second, sound->GetChannel()});
        RemoveRegistrations(sound);
        RemoveFades(sound);
        const std::unique_ptr<Sound> finished = std::move(entry->second);
        entry = sounds.erase(entry);
    }
}

void SoundManager::UpdateVoiceMute() {
    const int heard = ChannelBufferVolume(2);
    for (const auto& [name, sound] : sounds)
        if (sound->GetChannel() == 2)
            sound->SetVolume(IsVoiceEnabled(name) ? heard : kMutedVoiceVolume);
}

void SoundManager::UpdateMusicDucking() {
    const bool voiceActive = std::any_of(sounds.begin(), sounds.end(), [](const auto& entry) {
        return entry.second->GetChannel() == 2 && entry.second->GetVolume() != -10000;
    });
    if (voiceActive == musicDucked) return;

    const double level = channelVolumes[0];
    const int half = level * 0.5 < 0.1 ? -10000 : static_cast<int>(level * 0.5 * 3000.0 - 3000.0);
    const int full = ToBufferVolume(level);
    bool handled = false;
    for (const auto& [name, sound] : sounds) {
        const int state = sound->GetState();
        if (sound->GetChannel() != 0 || state == Sound::FadingOut || state == Sound::FadingIn)
            continue;
        handled = true;
        if (voiceActive) {
            fades.push_back({sound.get(), StepDown(sound->GetVolume(), kDuckingTicks), half});
            sound->SetState(Sound::Ducking);
        } else {
            fades.push_back({sound.get(), std::max(1, (full + 3000) / kDuckingTicks), full});
            sound->SetState(Sound::Restoring);
        }
    }
    // With no music to lower the test repeats on the next tick.
    if (handled) musicDucked = voiceActive;
}

// ---- Gain listeners ----------------------------------------------------------------------

void SoundManager::AddGainListener(const std::string& name, IGainListener* listener) {
    std::lock_guard lock(m_lock);
    Sound* sound = FindSound(name);
    if (!sound || !listener) return;
    DropEndNotices(listener);
    if (!IsRegistered(sound, listener)) gainListeners.emplace(sound, listener);
}

void SoundManager::RemoveGainListener(IGainListener* listener) {
    std::lock_guard lock(m_lock);
    std::erase_if(gainListeners,
                  [listener](const auto& entry) { return entry.second == listener; });
    DropEndNotices(listener);
}

void SoundManager::DropEndNotices(const IGainListener* listener) {
    std::erase_if(m_endNotices,
                  [listener](const EndNotice& notice) { return notice.listener == listener; });
}

void SoundManager::RemoveRegistrations(Sound* sound) { gainListeners.erase(sound); }

bool SoundManager::IsRegistered(Sound* sound, const IGainListener* listener) const {
    const auto [first, last] = gainListeners.equal_range(sound);
    return std::any_of(first, last,
                       [listener](const auto& entry) { return entry.second == listener; });
}

void SoundManager::NotifyGainListeners() {
    std::lock_guard lock(m_lock);
    // A listener may remove itself or others, or unload sounds: each call is checked
    // against what is still registered.
    while (!m_endNotices.empty()) {
        IGainListener* listener = m_endNotices.front().listener;
        m_endNotices.erase(m_endNotices.begin());
        listener->OnGain(0, -1);
    }
    const std::vector<std::pair<Sound*, IGainListener*>> registrations(gainListeners.begin(),
                                                                       gainListeners.end());
    for (const auto& [sound, listener] : registrations)
        if (IsRegistered(sound, listener))
            listener->OnGain(sound->GetLevel(), static_cast<std::int32_t>(sound->GetPosition()));
}

}  // namespace Audio

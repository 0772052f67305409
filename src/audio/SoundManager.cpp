// The sound manager: set-up, loading, playback and volumes. The timer's work is in
// SoundManagerTimer.cpp, the saved-game tables in SoundManagerState.cpp.
#include "audio/SoundManager.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "debug/DebugManager.h"
#include "io/FileManager.h"
#include "io/ResourceName.h"
#include "platform/text.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace Audio {
namespace {

// ASCII letters upper-cased; the second byte of a double-byte character is never touched.
std::string ToUpperName(std::string name) {
    // Steps through the bytes one at a time: a CP932 lead byte makes the loop skip its trail byte,
    // whose value can fall in 'a'..'z', so only single-byte letters change. For example, "se_a1"
    // becomes "SE_A1".
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (Platform::IsCp932LeadByte(byte))
            ++i;
        else if (byte >= 'a' && byte <= 'z')
            name[i] = static_cast<char>(byte - 'a' + 'A');
    }
    return name;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// ---- Set-up and teardown -----------------------------------------------------------------

SoundManager::SoundManager() = default;

// Each of the three shutdown steps resets or clears something that may already be empty, so the
// destructor also works when Initialize never ran.
SoundManager::~SoundManager() {
    KillTimer();
    Clear();
    ReleaseDevice();
}

// When the device cannot be opened, m_device stays null and no timer is created, so every later
// Load returns false at its first check.
void SoundManager::Initialize() {
    std::string error;
    auto device = Platform::SoundDevice::Open(error);
    if (!device) {
        Debug::DebugManager::Log("sound device unavailable, running silent: " + error);
        return;
    }
    Initialize(std::move(device), true);
}

// Each call sets the three channel levels back to full. With startTimer false no timer is created
// here, so OnTimer runs only when the caller ticks it.
void SoundManager::Initialize(std::unique_ptr<Platform::SoundDevice> device, bool startTimer) {
    m_device = std::move(device);
    {
        std::lock_guard lock(m_lock);
        channelVolumes = {1.0, 1.0, 1.0};
    }
    if (startTimer)
        m_timer = std::make_unique<SoundTimer>(std::chrono::milliseconds(kTimerPeriodMs),
                                               [this] { OnTimer(); });
}

void SoundManager::KillTimer() { m_timer.reset(); }

// Fades and listener entries hold raw Sound pointers, so they are cleared before the map destroys
// the sounds. Queued end notices are dropped too, so no listener hears of a sound from before the
// clear.
void SoundManager::Clear() {
    std::lock_guard lock(m_lock);
    fades.clear();
    gainListeners.clear();
    m_endNotices.clear();
    for (auto& [name, sound] : sounds) sound->Stop();
    sounds.clear();  // each sound releases itself
}

void SoundManager::ReleaseDevice() { m_device.reset(); }

// ---- Loading -----------------------------------------------------------------------------

bool SoundManager::Load(const std::string& name, int channel, bool ignoreLoopPoints,
                        bool autoRelease) {
    if (name.empty() || !m_device) return false;
    // Names come from scripts and the game database: none may lead out of the sound folders.
    if (!IO::IsNameInsideFolder(name)) {
        Debug::DebugManager::Log("sound " + name + " refused: not a name inside its folder\n");
        return false;
    }
    // Removing an existing sound of this name first also takes away its fades and listener
    // registrations, which would otherwise point at the freed sound.
    Unload(name);
    // Music is exclusive: every other channel-0 sound is unloaded first, and the upper-cased name
    // is set to 1 as a system variable, e.g. "bgm03" as "BGM03".
    if (channel == 0) {
        UnloadChannel(0);
        if (auto* variables = Variable::SystemVariableManager::GetInstance())
            variables->SetInt(ToUpperName(name), 1);  // the music room's "heard" mark
    }
    // Decoded without the manager's lock, so that the timer runs meanwhile.
    auto sound = std::make_unique<Sound>(channel);
    // Sound::Load runs without m_lock. On failure the new sound is destroyed here, and the map
    // gets no entry for the name.
    if (!sound->Load(*m_device, MakeSoundPath(channel, name), ignoreLoopPoints)) {
        Debug::DebugManager::Log(
            Utility::Utf8ToString("サウンドファイルの読み込みに失敗しました。(") + name + ")");
        return false;
    }
    sound->SetAutoRelease(autoRelease);
    std::lock_guard lock(m_lock);
    // The starting volume is silence for a voice whose character is switched off, otherwise the
    // channel's level; e.g. a level of 0.5 gives 0.5 x 3000 - 3000 = -1500.
    const bool voiceOff = channel == 2 && !IsVoiceEnabled(name);
    sound->SetVolume(voiceOff ? -10000 : ChannelBufferVolume(channel));
    sounds[name] = std::move(sound);
    return true;
}

void SoundManager::Unload(const std::string& name) {
    std::lock_guard lock(m_lock);
    const auto found = sounds.find(name);
    if (found == sounds.end()) return;
    RemoveRegistrations(found->second.get());
    RemoveFades(found->second.get());
    // Moved out before the erase, so the sound is destroyed at the end of this scope, after its
    // entry is gone and still under the lock.
    const std::unique_ptr<Sound> sound = std::move(found->second);
    sounds.erase(found);
}

void SoundManager::UnloadChannel(int channel) {
    // The names are gathered under the lock and unloaded after it is let go, because Unload erases
    // map entries that this loop would otherwise still be walking.
    std::vector<std::string> names;
    {
        std::lock_guard lock(m_lock);
        for (const auto& [name, sound] : sounds)
            if (sound->GetChannel() == channel) names.push_back(name);
        std::erase_if(m_endNotices,
                      [channel](const EndNotice& notice) { return notice.channel == channel; });
    }
    for (const std::string& name : names) Unload(name);
}

std::vector<std::string> SoundManager::NamesNotPaused() {
    std::lock_guard lock(m_lock);
    std::vector<std::string> names;
    for (const auto& [name, sound] : sounds)
        if (!sound->IsPaused()) names.push_back(name);
    return names;
}

void SoundManager::UnloadAllButPaused() {
    // NamesNotPaused returns a copy, so the unloads below cannot disturb a walk over the map.
    for (const std::string& name : NamesNotPaused()) Unload(name);
}

bool SoundManager::IsLoaded(const std::string& name) {
    std::lock_guard lock(m_lock);
    return sounds.contains(name);
}

Sound* SoundManager::FindSound(const std::string& name) {
    std::lock_guard lock(m_lock);
    const auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : found->second.get();
}

// ---- Playback ----------------------------------------------------------------------------

template <typename Action>
void SoundManager::ForEachOfChannel(int channel, Action action) {
    // The whole walk holds the lock. An action must not unload a sound, since erasing the current
    // entry would invalidate the loop's iterator.
    std::lock_guard lock(m_lock);
    for (auto& [name, sound] : sounds)
        if (sound->GetChannel() == channel) action(name, *sound);
}

void SoundManager::Play(const std::string& name, bool loop) {
    std::lock_guard lock(m_lock);
    // FindSound takes m_lock again on this same thread, which the recursive mutex allows.
    if (Sound* sound = FindSound(name)) sound->Play(loop);
}

void SoundManager::Stop(const std::string& name) {
    std::lock_guard lock(m_lock);
    if (Sound* sound = FindSound(name)) sound->Stop();
}

void SoundManager::StopChannel(int channel) {
    ForEachOfChannel(channel, [](const std::string&, Sound& sound) { sound.Stop(); });
}

void SoundManager::StopSeExcept(const std::vector<std::string>& names) {
    ForEachOfChannel(1, [&](const std::string& name, Sound& sound) {
        if (!Contains(names, name)) sound.Stop();
    });
}

void SoundManager::PauseChannel(int channel) {
    ForEachOfChannel(channel, [](const std::string&, Sound& sound) { sound.Pause(); });
}

void SoundManager::PauseSeExcept(const std::vector<std::string>& names) {
    ForEachOfChannel(1, [&](const std::string& name, Sound& sound) {
        if (!Contains(names, name)) sound.Pause();
    });
}

void SoundManager::ResumeChannel(int channel, bool once) {
    ForEachOfChannel(channel, [once](const std::string&, Sound& sound) { sound.Resume(once); });
}

void SoundManager::ResumePausedSe() {
    ForEachOfChannel(1, [](const std::string&, Sound& sound) {
        // Only paused sound effects are resumed. Resume(false) makes the ones last started looping
        // loop again.
        if (sound.IsPaused()) sound.Resume(false);
    });
}

bool SoundManager::SetVolume(const std::string& name, double level) {
    std::lock_guard lock(m_lock);
    Sound* sound = FindSound(name);
    if (!sound) return false;
    // A level the buffer refuses (above full) leaves the sound, and what a save stores of it,
    // as they were.
    if (sound->SetVolume(ToBufferVolume(level))) sound->SetScriptLevel(level);
    // Returns true whenever the name is loaded, even if the buffer refused the volume. For
    // example, level 1.2 gives +600, which Sound::SetVolume refuses, so the script level is left
    // as it was.
    return true;
}

void SoundManager::SetChannelVolume(int channel, double level) {
    // The negated range test also rejects NaN, because NaN fails both comparisons.
    if (channel < 0 || channel > 2 || !(level >= 0.0 && level <= 1.0)) return;
    std::lock_guard lock(m_lock);
    // ForEachOfChannel takes m_lock again inside this lock, which the recursive mutex allows.
    // Every sound of the channel drops its script level and follows the new channel level.
    channelVolumes[channel] = level;
    // Voices of switched-off characters too: the next tick mutes them again.
    ForEachOfChannel(channel, [level](const std::string&, Sound& sound) {
        sound.SetVolume(ToBufferVolume(level));
        sound.SetScriptLevel(std::nullopt);
    });
}

double SoundManager::GetChannelVolume(int channel) {
    // An unknown channel reads as 0.0 without taking the lock.
    if (channel < 0 || channel > 2) return 0.0;
    std::lock_guard lock(m_lock);
    return channelVolumes[channel];
}

double SoundManager::GetLength(const std::string& name) {
    std::lock_guard lock(m_lock);
    Sound* sound = FindSound(name);
    // A name that is not loaded gives 0.0, here and in GetPosition.
    return sound ? sound->GetLength() : 0.0;
}

double SoundManager::GetPosition(const std::string& name) {
    std::lock_guard lock(m_lock);
    Sound* sound = FindSound(name);
    return sound ? sound->GetPosition() : 0.0;
}

bool SoundManager::HasEnded(const std::string& name) {
    std::lock_guard lock(m_lock);
    Sound* sound = FindSound(name);
    // A sound in state Loaded was never started, so it does not count as ended even though it is
    // not playing. A paused sound does not count as ended either.
    return !sound ||
           (sound->GetState() != Sound::Loaded && !sound->IsPaused() && sound->IsFinished());
}

// ---- Helpers -----------------------------------------------------------------------------

int SoundManager::ToBufferVolume(double level) {
    // Levels below 0.1 would still give -2700 to -3000 on the curve, so they are silenced instead:
    // 0.1 gives -2700, 1.0 gives 0, 0.09 gives -10000. Levels above 1 give positive values, which
    // Sound::SetVolume refuses.
    if (level < 0.1) return -10000;
    return static_cast<int>(level * 3000.0 - 3000.0);
}

int SoundManager::ChannelBufferVolume(int channel) const {
    // An unknown channel is treated as silent.
    if (channel < 0 || channel > 2) return -10000;
    return ToBufferVolume(channelVolumes[channel]);
}

std::string SoundManager::MakeSoundPath(int channel, const std::string& name) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    if (channel == 2) {
        // Only the first byte is upper-cased. A lead byte, digit or sign keeps its value and leads
        // to VoiceEx; for example, "b012" gives 'B', number 2, and "Voice02\b012.ogg".
        const char first = name.empty() ? '\0' : ToUpperName(name.substr(0, 1))[0];
        char folder[16];
        if (first >= 'A' && first <= 'Z')
            std::snprintf(folder, sizeof folder, "Voice%02d\\", first - 'A' + 1);
        else
            std::snprintf(folder, sizeof folder, "VoiceEx\\");
        // Without a FileManager the root is empty and the returned path stays relative.
        const std::string root = files ? files->GetPath(IO::FileManager::Resource) : "";
        return root + folder + name + ".ogg";
    }
    const std::string root = files ? files->GetPath(IO::FileManager::Sound) : "";
    return root + (channel == 0 ? "BGM\\" : "SE\\") + name + ".ogg";
}

bool SoundManager::IsVoiceEnabled(const std::string& name) {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    // If there is no preference object, or every voice is switched on, nothing is checked and the
    // voice plays.
    if (!preference || preference->allVoicesEnabled != 0) return true;
    const auto claims = [&](const std::string& entry) {
        std::vector<std::string> names;
        // An entry such as "A&B" is split at '&' and claims any name in which FindText finds one
        // of its non-empty parts.
        if (entry.find('&') != std::string::npos)
            Utility::SplitString(names, entry, "&");
        else
            names.push_back(entry);
        return std::any_of(names.begin(), names.end(), [&](const std::string& part) {
            return !part.empty() && Utility::FindText(name, part) != std::string::npos;
        });
    };
    // The first entry that claims the voice decides; "Other" decides for the rest. The list
    // ends at the first empty name.
    int other = -1;
    for (int i = 0;; ++i) {
        const std::string entry = preference->GetCharacterVoiceName(i);
        if (entry.empty()) break;
        if (entry == "Other") {
            // Only the first "Other" entry is remembered, and it decides only after the whole list
            // has made no claim.
            if (other < 0) other = i;
        } else if (claims(entry)) {
            // A play value of 1 lets the voice play; any other value mutes it.
            return preference->characterVoices[i]->play == 1;
        }
    }
    // If no entry claims the voice and there is no "Other" entry, the voice plays.
    return other < 0 || preference->characterVoices[other]->play == 1;
}

}  // namespace Audio

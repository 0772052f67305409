#include "scenes/FarewellVoice.h"

#include <string>

#include "audio/SoundManager.h"
#include "input/MouseDecorater.h"
#include "io/DataBaseManager.h"
#include "sqlite/PreparedStatement.h"

namespace Scenes {
namespace {

constexpr int kVoiceChannel = 2;
constexpr int kVoicePollMs = 50;
// The sound timer drops a finished voice within one 50 ms tick; the rest covers a late start.
constexpr double kVoiceWaitMarginMs = 500;

std::string PickFarewellVoice() {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!databases) return {};
    // Type 6: the farewell voices; one of them at random.
    const auto query = databases->m_gameData.Prepare(
        "SELECT voice FROM systemvoice WHERE type = 6 ORDER BY random() LIMIT 1");
    std::string voice;
    if (query && query->Step()) query->ColumnText(0, voice);
    return voice;
}

}  // namespace

void PlayFarewellVoice(const std::function<void(int)>& sleep) {
    const std::string voice = PickFarewellVoice();
    if (voice.empty()) return;
    Input::MouseDecorater::Request(Input::MouseDecorater::Arrow);
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    sounds->Clear();
    sounds->Load(voice, kVoiceChannel, false, true);
    sounds->Play(voice, false);
    // The timer releases the voice when it has played; a voice that never ends, or that is
    // never released, must not hold the window open for ever.
    const double limitMs = sounds->GetLength(voice) + kVoiceWaitMarginMs;
    for (double waitedMs = 0; waitedMs < limitMs; waitedMs += kVoicePollMs) {
        sleep(kVoicePollMs);
        if (!sounds->IsLoaded(voice)) return;
    }
}

}  // namespace Scenes

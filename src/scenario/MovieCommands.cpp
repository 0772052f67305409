#include "scenario/MovieCommands.h"

#include "audio/SoundManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandRules.h"
#include "scenario/Element.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/MovieScene.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kMovie = "movie";
constexpr const char* kAskSave = "asksave";
const CommandRegistration<MovieCommand> kMovieRegistration(kMovie);
const CommandRegistration<AskSaveCommand> kAskSaveRegistration(kAskSave);

}  // namespace

int MovieCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!scene || !element) return kPlaying;
    if (dynamic_cast<Scenes::ScenarioScene*>(scene) && !ActingPlayScene(scene, kMovie))
        return kPlaying;
    const std::string file = RequiredAttribute(element, "file", kMovie);
    // The name joins the movie folder's path: none may lead out of it.
    if (file.empty() || !IsAcceptedFileName(kMovie, file)) return kPlaying;
    if (Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance()) {
        auto* movie =
            dynamic_cast<Scenes::MovieScene*>(scenes->CreateScene(Scenes::MovieScene::kClassName));
        if (movie) {
            movie->m_movieName = file;
            // The snapshot fade, the way back to `scene` and the switch.
            scenes->PushScene(movie, scene);
        }
    }
    // The play's paused sounds wait under the movie for the play to come back.
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->FadeOutAllButPaused(kSoundFadeMs);
    return kSceneWait;
}

int AskSaveCommand::Execute(Scenes::Scene* scene, const Element* element) {
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene);
    if (!play || !element) return kPlaying;
    if (play->m_conductor.m_mode == kJump) {
        play->EndJump();
        play->m_conductor.m_mode = kNormal;
        // Hidden before it was shown again, the window would keep the jump's lock, and
        // no click could bring it back for the pages that follow.
        if (Objects::TextBox* box = play->GetCurrentTextBox()) {
            box->HideNow();
            box->m_inputHeld = 0;
        }
    }
    if (Variable::PlayData* data = Variable::PlayData::GetInstance())
        data->scriptLine = element->line + 1;
    play->RecordResumePoint(element->line + 1);
    // Every channel, paused sounds too: the play stops here.
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->FadeOutChannel(-1, MovieCommand::kSoundFadeMs);
    return kSceneWait;
}

}  // namespace Scenario

/*
 * Registers three commands and runs each the same way. Each finds the acting play scene, drops or
 * prepares state, ends the jump and stops the modes, then pushes a screen made by class name and
 * returns the scene wait. PushScreen is the shared path: it asks the scene manager for the class
 * and lets the caller set up the new scene. It then pushes that scene, passing the play scene
 * along. A missing play scene or element returns kPlaying, so the script just continues.
 */
#include "scenario/ScreenCommands.h"

#include <functional>
#include <string>

#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/SelectCommands.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/MessageBoardScene.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kCharacterSelectKeyword = "characterselect";
constexpr const char* kEndingKeyword = "ending";
constexpr const char* kMessageBoardKeyword = "messageboard";
const CommandRegistration<CharacterSelectCommand> kCharacterSelectRegistration(
    kCharacterSelectKeyword);
const CommandRegistration<EndingCommand> kEndingRegistration(kEndingKeyword);
const CommandRegistration<MessageBoardCommand> kMessageBoardRegistration(kMessageBoardKeyword);

// The screen of that class, set up and pushed over the play scene; nothing when the
// registry lacks it.
void PushScreen(Scenes::ScenarioScene& play, const std::string& className,
                const std::function<void(Scenes::Scene&)>& setUp = {}) {
    Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance();
    Scenes::Scene* screen = scenes ? scenes->CreateScene(className) : nullptr;
    // With no manager or no class of that name, nothing is pushed, yet the caller still returns
    // kSceneWait.
    if (!screen) return;
    // Set-up runs before the push, so the screen is ready before it becomes current.
    if (setUp) setUp(*screen);
    scenes->PushScene(screen, &play);
}

}  // namespace

int CharacterSelectCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kCharacterSelectKeyword);
    if (!play || !element) return kPlaying;
    play->ClearCaseItems();
    if (Variable::PlayData* data = Variable::PlayData::GetInstance()) data->inSelectItem = 0;
    // Tells the conductor to empty the current window once the scenario goes on.
    play->m_conductor.m_clearPending = 1;
    EndJumpAndStopModes(*play);
    PushScreen(*play, "CharacterSelectScene");
    return kSceneWait;
}

int EndingCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kEndingKeyword);
    if (!play || !element) return kPlaying;
    play->ClearCaseItems();
    EndJumpAndStopModes(*play);
    PushScreen(*play, "EndingScene");
    return kSceneWait;
}

int MessageBoardCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kMessageBoardKeyword);
    if (!play || !element) return kPlaying;
    const std::string image = element->GetAttribute("image");
    // Without an image nothing is pushed and the script goes on at once; the message is logged
    // under this command's tag.
    if (image.empty()) {
        LogCommand(kMessageBoardKeyword, "imageを指定してください。");
        return kPlaying;
    }
    const std::string se = element->GetAttribute("se");
    // Hidden until the script shows it again, not at the player's next click.
    if (EndJumpAndStopModes(*play))
        if (Objects::TextBox* box = play->GetCurrentTextBox())
            box->ChangeState(Objects::TextBox::kHiddenHeld);
    // The board is set before the push: the screen starts its sound when it becomes current.
    PushScreen(*play, "MessageBoardScene", [&](Scenes::Scene& screen) {
        // A created scene that is not a MessageBoardScene is pushed without a board.
        if (auto* board = dynamic_cast<Scenes::MessageBoardScene*>(&screen))
            board->SetBoard(se, image);
    });
    return kSceneWait;
}

}  // namespace Scenario

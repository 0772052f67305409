/*
 * Starts a screen effect named by the element on the play scene. While skipping (modes 2 and 3),
 * effects that the effect manager marks as skipped are not started. A scene transition is refused
 * while another one is running; otherwise it becomes the manager's running transition, the current
 * text box's input is held and the command returns the effect wait (7), which EffectWaitState
 * keeps until the transition reaches its hand-over state. Every other outcome, including failure,
 * returns 1 so the script goes on.
 */
#include "scenario/EffectCommand.h"

#include "debug/DebugManager.h"
#include "effects/EffectManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandRules.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {
namespace {

constexpr const char* kEffect = "effect";
const CommandRegistration<EffectCommand> kRegistration(kEffect);

}  // namespace

int EffectCommand::Execute(Scenes::Scene* scene, const Element* element) {
    const std::string name = element ? element->GetAttribute("name") : std::string();
    if (name.empty()) return kPlaying;
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kEffect);
    Effects::EffectManager* effects = Effects::EffectManager::GetInstance();
    if (!play || !effects) return kPlaying;
    const int mode = play->m_conductor.m_mode;
    // Only the two skip modes consult the skip list; normal, auto and jump start every effect.
    if ((mode == kSkipRead || mode == kSkipAll) && effects->IsSkip(name)) return kPlaying;
    const std::string position = element->GetAttribute("position");
    const std::string argument = element->GetAttribute("argument");
    const bool transition = effects->IsExchange(name);
    // Only one transition is waited on at a time, and EffectWaitState clears the slot when it is
    // done, so a second transition here is dropped rather than queued.
    if (transition && effects->GetRunningTransition()) return kPlaying;
    std::unique_ptr<Effects::Effect> effect = effects->Create(name, position, argument, play);
    if (!effect) {
        Debug::DebugManager::Log("<" + std::string(kEffect) + ">" +
                                 Utility::Utf8ToString("存在しないエフェクトです。:") + name +
                                 "\n");
        return kPlaying;
    }
    // The owner is set before AddToScene, which takes over the effect.
    effect->m_owner = play;
    Effects::Effect* placed = Effects::Effect::AddToScene(std::move(effect));
    // An effect that could not be placed is gone already: nothing to wait for.
    if (!transition || !placed) return kPlaying;
    // EffectWaitState polls this registered transition on each update until it reaches its
    // hand-over state.
    effects->SetRunningTransition(placed);
    if (Objects::TextBox* box = play->GetCurrentTextBox()) box->m_inputHeld = 1;
    return kEffectWait;
}

}  // namespace Scenario

/*
 * Lets the scenario go on at its first update back on the play scene. With selectstop on, it first
 * drops to normal mode and resets the window's auto and skip buttons. Exit makes the jump button
 * follow jumpmode again and clears the jumpOff flag that "/selectitem" sets.
 */
#include "scenario/SceneWaitState.h"

#include "controls/Button.h"
#include "objects/TextBox.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace Scenario {

int SceneWaitState::Update(Scenes::ScenarioScene& scene) {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    // A missing preference counts as selectstop off, and the modes stay as they are.
    if (!preference || preference->selectstop == 0) return kPlaying;
    scene.m_conductor.m_mode = ScenarioConductor::kNormal;
    if (Objects::TextBox* box = scene.GetCurrentTextBox()) {
        box->ResetAutoButton();
        box->ResetSkipButton();
    }
    return kPlaying;
}

void SceneWaitState::Exit(Scenes::ScenarioScene& scene) {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    if (Objects::TextBox* box = scene.GetCurrentTextBox())
        if (Controls::Button* jump = box->FindButton(Scenes::ScenarioScene::kJumpButton))
            jump->m_enabled = preference ? preference->jumpmode : 0;
    if (Variable::PlayData* play = Variable::PlayData::GetInstance()) play->jumpOff = 0;
}

}  // namespace Scenario

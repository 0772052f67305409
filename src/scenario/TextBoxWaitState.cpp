/*
 * Keeps the script in state 6 while the current window opens or closes, and returns 1 once it
 * settles or no window exists.
 */
#include "scenario/TextBoxWaitState.h"

#include "objects/TextBox.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {

int TextBoxWaitState::Update(Scenes::ScenarioScene& scene) {
    const Objects::TextBox* box = scene.GetCurrentTextBox();
    if (!box) return kPlaying;
    const bool moving =
        box->m_state == Objects::TextBox::kOpening || box->m_state == Objects::TextBox::kClosing;
    return moving ? kTextBoxWait : kPlaying;
}

}  // namespace Scenario

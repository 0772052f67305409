// The play scene's mode switches: the auto, skip and jump buttons of the message window write
// the conductor's play mode, keep the two toggle buttons held while their mode runs and show
// the window parts of the mode. What each mode means for the running script is the
// conductor's; a jump also covers the screen until a command ends it at the next choice.
#include <cstdint>
#include <memory>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "effects/EffectManager.h"
#include "objects/ColorBoard.h"
#include "objects/TextBox.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace Scenes {
namespace {

using Conductor = Scenario::ScenarioConductor;

constexpr int kMusicChannel = 0;
constexpr int kVoiceChannel = 2;
constexpr int kFrontLayer = Objects::ObjectManager::kLayerCount - 1;
constexpr std::uint32_t kBlack = 0xFF000000;

bool IsSkipMode(int mode) { return mode == Conductor::kSkipRead || mode == Conductor::kSkipAll; }

// The black cover of a jump, transparent at first and fading in; null without a board.
std::unique_ptr<Objects::ColorBoard> MakeJumpBoard() {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    if (!boards || !graphics) return nullptr;
    auto board = std::make_unique<Objects::ColorBoard>();
    board->m_quad.reset(
        boards->CreateBoard(graphics->GetGameWidth(), graphics->GetGameHeight(), 0));
    if (!board->m_quad || !board->m_quad->m_quad) return nullptr;
    board->m_quad->SetCornerColors(kBlack, kBlack, kBlack, kBlack, 1);
    board->m_quad->m_quad->m_opacity = 0;
    board->m_fadeState = Objects::ColorBoard::kFadeIn;
    board->m_name = ScenarioScene::kJumpBoardName;
    board->m_visible = 1;
    return board;
}

}  // namespace

void ScenarioScene::ToggleAuto() {
    const bool on = m_conductor.m_mode != Conductor::kAuto;
    m_conductor.m_mode = on ? Conductor::kAuto : Conductor::kNormal;
    SetNormalPartsVisible(on ? 0 : 1);
    SetAutoPartsVisible(on ? 1 : 0);
    HoldModeButtonsForMode();
}

void ScenarioScene::ToggleSkip() {
    if (IsSkipMode(m_conductor.m_mode)) {
        m_conductor.m_mode = Conductor::kNormal;
        SetNormalPartsVisible(1);
        SetSkipPartsVisible(0);
    } else {
        StartSkip();
    }
    HoldModeButtonsForMode();
}

void ScenarioScene::StartSkip() {
    int mode = m_conductor.m_mode;
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    const Scenario::AlreadyReadTextManager* marks = Scenario::AlreadyReadTextManager::GetInstance();
    const Objects::TextBox* box = GetCurrentTextBox();
    if (preference && preference->skipmode != 0)
        mode = Conductor::kSkipAll;
    else if (box && marks && marks->IsRead(box->m_scriptName, box->m_line))
        mode = Conductor::kSkipRead;
    if (mode != m_conductor.m_mode)
        if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
            sounds->UnloadChannel(kVoiceChannel);
    m_conductor.m_mode = mode;
    // An unread page leaves the mode at 0: the next update's release shows the normal parts.
    SetNormalPartsVisible(0);
    SetSkipPartsVisible(1);
}

void ScenarioScene::StartJump() {
    m_objectManager.Clear();
    m_conductor.m_mode = Conductor::kJump;
    // The layers were just emptied, so no cover can be there yet.
    if (std::unique_ptr<Objects::ColorBoard> board = MakeJumpBoard())
        if (m_objectManager.AddObject(board.get(), kFrontLayer)) board.release();
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) sounds->Clear();
    if (Effects::EffectManager* effects = Effects::EffectManager::GetInstance())
        effects->RemoveAll();
    CloseTextWindow();
    // Locked, so that the player can neither open nor close it while the jump runs.
    if (Objects::TextBox* box = GetCurrentTextBox()) box->m_inputHeld = 1;
}

void ScenarioScene::EndJump() {
    Objects::Object* cover = m_objectManager.FindInLayer(kFrontLayer, kJumpBoardName);
    if (auto* board = dynamic_cast<Objects::ColorBoard*>(cover))
        board->m_fadeState = Objects::ColorBoard::kFadeOut;
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->ResumeChannel(kMusicChannel, false);
    m_currentTextBoxName = kDefaultTextBoxName;
    if (Objects::TextBox* box = GetCurrentTextBox()) {
        box->ChangeState(Objects::TextBox::kOpening);
        if (Controls::Button* jump = box->FindButton(kJumpButton)) jump->m_enabled = 0;
    }
    if (Variable::PlayData* play = Variable::PlayData::GetInstance()) play->jumpOff = 1;
    m_conductor.m_inSelectItem = 0;
}

void ScenarioScene::SetModeButtonsHeld(bool skipHeld, bool autoHeld) {
    for (auto& [name, box] : m_textBoxes) {
        if (skipHeld) {
            if (Controls::Button* skip = box->FindButton(kSkipButton)) skip->m_held = 1;
        } else {
            box->ResetSkipButton();
        }
        if (autoHeld) {
            if (Controls::Button* autoButton = box->FindButton(kAutoButton)) autoButton->m_held = 1;
        } else {
            box->ResetAutoButton();
        }
    }
}

void ScenarioScene::HoldModeButtonsForMode() {
    const int mode = m_conductor.m_mode;
    SetModeButtonsHeld(mode >= Conductor::kSkipRead && mode <= Conductor::kJump,
                       mode == Conductor::kAuto);
}

}  // namespace Scenes

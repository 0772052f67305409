/*
 * Drives the glossary pop-up through four states. Show fills the title and body texts from the tip
 * found by name and sets Opening, and Close sets Closing. The next Update settles them into Shown
 * at full opacity or into Hidden with cleared texts. Draw paints the layout in every state but
 * Hidden, and paints the texts only while Shown. Positions and layout come from the tips settings
 * in Initialize, while fonts and sound names are read from them on each use.
 */
#include "objects/TipsBox.h"

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "gamedata/TipsManager.h"
#include "input/InputManager.h"
#include "objects/LayoutLoader.h"
#include "objects/TextLetter.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace Objects {
namespace {

const Setting::TipsSetting& Settings() {
    return Setting::SettingManager::GetInstance()->m_tipsSetting;
}

// Stops, loads and plays a sound effect once; nothing for an empty name or without sound.
void PlayEffect(const std::string& name) {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (name.empty() || !sounds) return;
    sounds->Stop(name);
    sounds->Load(name, 1, false, true);
    sounds->Play(name, false);
}

void SetStyled(Text& text, const std::string& value, const Setting::SettingFont& font) {
    text.SetStyledText(value, MakeFontKey(font.Name, font.size), font.foreColor, font.withShadow,
                       font.withLine, font.foreColor, font.shadowColor, font.lineColor);
}

void SetLettersOpacity(const Text& text, int opacity) {
    for (const auto& letter : text.GetLetters()) letter->SetOpacity(opacity);
}

}  // namespace

TipsBox::TipsBox() = default;

// The texts and layout are released even when Finalize was never called.
TipsBox::~TipsBox() { Finalize(); }

void TipsBox::Initialize() {
    m_state = Hidden;
    // The layout must be loaded before any Show, since Draw uses it from the opening frame on.
    LayoutLoader().Load(Settings().object, m_layout);
    m_title.m_x = static_cast<float>(Settings().wordPoint.x);
    m_title.m_y = static_cast<float>(Settings().wordPoint.y);
    m_body.m_x = static_cast<float>(Settings().explainPoint.x);
    m_body.m_y = static_cast<float>(Settings().explainPoint.y);
}

void TipsBox::Finalize() {
    m_title.Clear();
    m_body.Clear();
    m_layout.Finalize();
}

void TipsBox::Show(const std::string& tipName) {
    GameData::TipsManager* tips = GameData::TipsManager::GetInstance();
    const GameData::TipsManager::Tip* tip = tips ? tips->Find(tipName) : nullptr;
    if (!tip) {
        Debug::DebugManager::Log(Utility::Utf8ToString("不明なTIPSです。(") + tipName + ")\n");
        return;
    }
    // Texts are replaced only from Hidden. A Show while Opening, Shown or Closing keeps the texts
    // already set and restarts the opening, so a close can be undone before it settles.
    if (m_state == Hidden) {
        m_title.Clear();
        m_body.Clear();
        SetTitle(tip->word);
        SetBody(tip->explain);
    }
    m_state = Opening;
    // Unlock runs on every successful Show, repeats included.
    tips->Unlock(tipName);
    PlayEffect(Settings().openSEFile);
}

void TipsBox::Close() {
    m_state = Closing;
    // The closing click or wheel turn reaches nothing else this frame.
    if (Input::InputManager* input = Input::InputManager::GetInstance()) {
        input->m_inputAvailable = 0;
        input->m_wheelDelta = 0;
    }
    PlayEffect(Settings().closeSEFile);
}

void TipsBox::SetTitle(const std::string& text) { SetStyled(m_title, text, Settings().wordFont); }

void TipsBox::SetBody(const std::string& text) { SetStyled(m_body, text, Settings().explainFont); }

// Each transition takes exactly one call. Show then Update gives Shown at 255, and Close then
// Update gives Hidden at 0 with empty texts.
void TipsBox::Update() {
    if (m_state == Opening) {
        m_state = Shown;
        m_opacity = 255;
    } else if (m_state == Closing) {
        m_state = Hidden;
        m_opacity = 0;
        m_title.Clear();
        m_body.Clear();
    }
}

void TipsBox::Draw() {
    if (m_state == Hidden) return;
    // While Opening or Closing, the layout is drawn at whatever m_opacity the last Update left.
    m_layout.m_opacity = m_opacity;
    m_layout.Draw();
    if (m_state != Shown) return;  // the texts appear from the frame after the opening one
    // Each letter is set to the box opacity on every frame before the texts are drawn.
    SetLettersOpacity(m_title, m_opacity);
    SetLettersOpacity(m_body, m_opacity);
    m_title.Draw();
    m_body.Draw();
}

}  // namespace Objects

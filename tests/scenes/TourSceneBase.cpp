/*
 * Implements what the tour screens share. Initialize loads the named layout, binds the system
 * buttons, and adds the caption and an empty status line. OnKeyDown hands a key to HandleKey only
 * while the frame's input is still available, and uses up that input when the key acted. HandleKey
 * gives an open question first claim, then Escape opens the quit question, and only then does the
 * subclass see the key.
 */
#include "scenes/TourSceneBase.h"

#include "controls/Button.h"
#include "input/InputManager.h"
#include "objects/Dialog.h"
#include "objects/LayoutLoader.h"
#include "objects/Text.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace Scenes {
namespace {

// Both text lines share a left edge, and the status line sits 32 pixels below the caption.
constexpr float kTextLeft = 24;
constexpr float kCaptionTop = 44;
constexpr float kStatusTop = 76;

}  // namespace

TourSceneBase::TourSceneBase(std::string layoutName, std::string caption)
    : m_layoutName(std::move(layoutName)), m_caption(std::move(caption)) {}

void TourSceneBase::Initialize() {
    Scene::Initialize();
    Objects::LayoutLoader().Load(m_layoutName, m_layout);
    // The layout's opacity is set to full at once, so it shows without a fade.
    m_layout.m_opacity = 255;
    BindSystemButtons();
    AddText(m_caption, kCaptionTop);
    // m_status stays null if the line could not be added, and SetStatus then does nothing.
    m_status = AddText("", kStatusTop);
}

Objects::Text* TourSceneBase::AddText(const std::string& text, float y) {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    auto line = std::make_unique<Objects::Text>();
    line->m_x = kTextLeft;
    line->m_y = y;
    line->m_opacity = 255;
    // Without settings, the text object is still added but holds no text.
    if (settings) line->SetText(Utility::Utf8ToString(text), settings->m_systemSetting.defaultFont);
    Objects::Text* added = line.get();
    // If AddObject fails, the unique_ptr frees the line and null is returned; on success,
    // ownership passes to the object manager.
    if (!m_objectManager.AddObject(added, Objects::ObjectManager::kUiLayer)) return nullptr;
    line.release();
    return added;
}

void TourSceneBase::SetStatus(const std::string& text) {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (!m_status || !settings) return;
    // The old text is cleared first, so the new status replaces it rather than being added to it.
    m_status->Clear();
    m_status->SetText(Utility::Utf8ToString(text), settings->m_systemSetting.defaultFont);
}

void TourSceneBase::BindButton(const char* name, std::unique_ptr<Controls::Handler> handler) {
    if (auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(name)))
        button->AddHandler(Controls::EventClick, std::move(handler));
}

bool TourSceneBase::AnswerDialog(bool yes) {
    SceneManager* scenes = SceneManager::GetInstance();
    Objects::Dialog* dialog = scenes ? scenes->GetDialog() : nullptr;
    if (!dialog) return false;
    // The dialog listens to the mouse only; the key presses its button as a click would.
    auto* button =
        dynamic_cast<Controls::Button*>(dialog->m_layout.FindPart(yes ? "adv_yes" : "adv_no"));
    // A button already in click mode is skipped, so a held or repeated key cannot press it twice.
    if (button && button->m_state != Controls::Button::StateModeClick) button->Click();
    return true;
}

void TourSceneBase::OnKeyDown(int key) {
    Scene::OnKeyDown(key);
    Input::InputManager* input = Input::InputManager::GetInstance();
    // Input already used up this frame stops the key here, after the base class has seen it.
    if (input && input->m_inputAvailable == 0) return;
    // Only a key that acted uses up the frame's input; an unhandled key leaves it available.
    if (HandleKey(key) && input) input->m_inputAvailable = 0;
}

bool TourSceneBase::HandleKey(int key) {
    const SceneManager* scenes = SceneManager::GetInstance();
    // While a question is open, only the answer keys act, and Escape means No rather than quit;
    // every other key returns false, so the scene's own keys wait until the question closes.
    if (scenes && scenes->GetDialog()) {
        switch (key) {
            case kKeyY:
            case kKeyEnter:
            case kKeyPadEnter:
                return AnswerDialog(true);
            case kKeyN:
            case kKeyEscape:
                return AnswerDialog(false);
            default:
                return false;
        }
    }
    if (key == kKeyEscape) {
        ConfirmQuit(nullptr);
        return true;
    }
    return OnTourKey(key);
}

}  // namespace Scenes

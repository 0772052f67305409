#include "objects/Dialog.h"

#include <algorithm>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "input/InputManager.h"
#include "objects/Animation.h"
#include "objects/LayoutLoader.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace Objects {

namespace {

constexpr const char* kYesButton = "adv_yes";
constexpr const char* kNoButton = "adv_no";
constexpr const char* kYesAccessory = "info_circle_yes";
constexpr const char* kNoAccessory = "info_circle_no";
constexpr std::uint32_t kBlack = 0xFF000000;

// Whether the player can reach the button: drawn, and with some of its hit box on the game's
// screen. A button placed far off it (a damaged coordinate) answers nothing.
bool IsOnTheScreen(const Controls::Button& button) {
    const auto* graphics = Drawing::DirectXGraphics::GetInstance();
    if (!graphics || button.m_visible != 1 || button.m_width <= 0 || button.m_height <= 0)
        return false;
    // Wide enough for the far ends of the int range.
    const std::int64_t left = TruncateToInt(button.m_x + button.m_offsetX);
    const std::int64_t top = TruncateToInt(button.m_y + button.m_offsetY);
    return left < graphics->GetGameWidth() && left + button.m_width > 0 &&
           top < graphics->GetGameHeight() && top + button.m_height > 0;
}

}  // namespace

Dialog::~Dialog() { Finalize(); }

void Dialog::Show(const std::string& identifier, const std::string& message) {
    Open(identifier, message, false);
}

void Dialog::ShowNotice(const std::string& identifier, const std::string& message) {
    Open(identifier, message, true);
}

void Dialog::Open(const std::string& identifier, const std::string& message, bool notice) {
    m_identifier = identifier;
    m_notice = notice;

    const auto* graphics = Drawing::DirectXGraphics::GetInstance();
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    if (graphics && boards) {
        m_overlay.reset(
            boards->CreateBoard(graphics->GetGameWidth(), graphics->GetGameHeight(), 0));
    }
    if (m_overlay) {
        if (m_overlay->m_quad) m_overlay->m_quad->m_opacity = kOverlayOpacity;
        m_overlay->SetCornerColors(kBlack, kBlack, kBlack, kBlack, 0);
    }

    const auto* settings = Setting::SettingManager::GetInstance();
    if (!settings) {
        Debug::DebugManager::Log("dialog: no settings, nothing to show");
        return;
    }
    const Setting::DialogueSetting& dialogue = settings->m_dialogueSetting;
    LayoutLoader().Load(dialogue.object, m_layout);
    m_layout.m_visible = 1;
    m_layout.m_opacity = 255;

    const Setting::SettingFont& font = dialogue.font;
    m_message.SetStyledText(message, Utility::FormatNameNumber(font.Name, font.size),
                            font.foreColor, font.withShadow, font.withLine, font.foreColor,
                            font.shadowColor, font.lineColor);
    m_message.m_x = static_cast<float>(dialogue.position.x);
    m_message.m_y = static_cast<float>(dialogue.position.y);

    if (notice) LeaveYesAlone();
    ArmButton(kYesButton);
    const auto* preference = Variable::Preference::GetInstance();
    auto* input = Input::InputManager::GetInstance();
    auto* yes = dynamic_cast<Controls::Button*>(m_layout.FindPart(kYesButton));
    if (yes && preference && preference->cursorautomode && input) {
        input->SetCursorPosition({TruncateToInt(yes->m_x) + yes->m_width / 2,
                                  TruncateToInt(yes->m_y) + yes->m_height / 2});
    }
    ArmButton(kNoButton);  // hidden in a notice, it takes no click
}

void Dialog::LeaveYesAlone() {
    auto* yes = dynamic_cast<Controls::Button*>(m_layout.FindPart(kYesButton));
    auto* no = dynamic_cast<Controls::Button*>(m_layout.FindPart(kNoButton));
    // Without a yes button the notice keeps what the layout has, rather than no answer at all.
    if (!yes || !no) return;
    no->m_visible = 0;
    const float left = std::min(yes->m_x, no->m_x);
    const float right = std::max(yes->m_x + yes->m_width, no->m_x + no->m_width);
    yes->m_x = (left + right - static_cast<float>(yes->m_width)) / 2;
}

void Dialog::ArmButton(const char* name) {
    auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(name));
    if (!button) return;  // a layout without it simply lacks that answer
    button->m_mode = Controls::Button::kEnlargeMode;
    button->AddHandler(Controls::EventModeClick, Controls::MakeHandler(this, &Dialog::OnPress));
    button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, &Dialog::OnButton));
}

void Dialog::OnPress(Controls::Control* sender) {
    if (!sender || m_pressed != kOpen) return;
    if (sender->m_name == kYesButton) m_pressed = kYes;
    if (sender->m_name == kNoButton) m_pressed = kNo;
}

bool Dialog::Settle() {
    if (m_pressed != kOpen) Choose(m_pressed);
    if (m_waiting) EndWaiting();
    return m_result != kOpen;
}

void Dialog::OnButton(Controls::Control* sender) {
    if (!sender) return;
    if (sender->m_name == kYesButton) Choose(kYes);
    if (sender->m_name == kNoButton) Choose(kNo);
}

void Dialog::Choose(std::int32_t result) {
    // One answer: a second button finishing its enlarge animation changes nothing.
    if (m_result != kOpen || m_waiting) return;
    if (result == kYes) {
        Answer(kYesAccessory, kYes);
    } else if (result == kNo) {
        Answer(kNoAccessory, kNo);
        if (m_returnToTitle) m_returnToTitle();
    }
}

bool Dialog::HasItsButtons() const {
    const auto has = [this](const char* name) {
        const auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(name));
        return button && IsOnTheScreen(*button);
    };
    return has(kYesButton) && (m_notice || has(kNoButton));
}

void Dialog::Answer(const char* accessoryName, std::int32_t result) {
    auto* accessory = dynamic_cast<Controls::Accessory*>(m_layout.FindPart(accessoryName));
    Animation* part = accessory ? accessory->GetPart(0) : nullptr;
    // A part without frames would never end: answer at once, as without the accessory.
    if (!part || part->m_parts.empty()) {
        m_result = result;
        return;
    }
    part->m_currentFrame = 0;
    part->m_frameTimer = 0;
    part->m_visible = 1;
    part->m_playMode = Animation::kOnce;
    m_waitedAccessory = accessory;
    m_pendingResult = result;
    m_waiting = 1;
}

bool Dialog::ConfirmationEnded() const {
    // Only the part started above is awaited: other parts of the accessory may loop for
    // ever and would otherwise hold the answer back.
    const Animation* part = m_waitedAccessory ? m_waitedAccessory->GetPart(0) : nullptr;
    return !part || part->m_playMode != Animation::kOnce;
}

void Dialog::Update() {
    m_layout.Update();
    m_message.Update();
    if (m_waiting && ConfirmationEnded()) EndWaiting();
}

void Dialog::EndWaiting() {
    m_result = m_pendingResult;
    m_waiting = 0;
    m_pendingResult = kOpen;
    m_waitedAccessory = nullptr;
}

void Dialog::Draw() {
    if (m_overlay) m_overlay->Draw(nullptr);
    m_layout.Draw();
    m_message.Draw();
}

void Dialog::Finalize() {
    m_result = kOpen;
    m_waiting = 0;
    m_pressed = kOpen;
    m_waitedAccessory = nullptr;
    m_layout.Finalize();
    m_overlay.reset();
}

// The layout hands a press to every listening part in part order, and survives a handler
// that changes the part list.
void Dialog::OnLeftButtonDown(const Input::Point& position) { m_layout.OnLeftButtonDown(position); }

void Dialog::OnLeftButtonUp(const Input::Point& position) { m_layout.OnLeftButtonUp(position); }

void Dialog::OnMouseMove(const Input::Point& position) { m_layout.OnMouseMove(position); }

}  // namespace Objects

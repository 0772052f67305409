/*
 * Runs the choice list. Show loads layout "ADV_select<style>" and makes a SelectBoxParts for each
 * text whose place part exists. It names each box's button after its choice and routes its click
 * to OnSelected. Update fades the list in to Waiting, handles a close request and fades out to
 * Done. Keys and hovering move m_focus among enabled boxes, and input is taken only while Waiting.
 * Each box owns its layout and text and is drawn with the list's opacity.
 */
#include "objects/SelectObject.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "input/InputManager.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "objects/LayoutLoader.h"
#include "objects/TextLetter.h"
#include "platform/files.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace Objects {
namespace {

// The focused choice's text gets kLit; every other choice gets kDim.
constexpr std::uint32_t kLit = 0xFFFFFFFF;
constexpr std::uint32_t kDim = 0xFFA0A0A0;
// Fade-in from 0 reaches 255 on the 26th update. Fade-out from 255 goes down to 5 over 25 updates
// and hides on the 26th.
constexpr int kFadeStep = 10;
constexpr int kKeyEnter = 28, kKeyPadEnter = 156, kKeyUp = 200, kKeyLeft = 203, kKeyDown = 208,
              kKeyRight = 205;

// Writes into 64 chars, truncating longer results; ("adv_select_box%02d", 3) gives
// "adv_select_box03".
std::string Numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// "adv_select<n>" gives n - 1; anything else -1.
int ChoiceOfButton(const Object& button) {
    // Example: "adv_select3" gives 2. "adv_select_box01" gives -1, because the underscore stops
    // the number from being read.
    int n = -1;
    return std::sscanf(button.m_name.c_str(), "adv_select%d", &n) == 1 ? n - 1 : -1;
}

void SetLettersOpacity(const Text& text, int opacity) {
    for (const auto& letter : text.GetLetters()) letter->SetOpacity(opacity);
}

}  // namespace

SelectBoxParts::~SelectBoxParts() { m_layout.Finalize(); }

// Index -1 loads "ADV_select_Box"; index 0 loads "ADV_select_Box01", index 1 "ADV_select_Box02".
void SelectBoxParts::Initialize() {
    LayoutLoader().Load(
        m_index < 0 ? "ADV_select_Box" : Numbered("ADV_select_Box%02d", m_index + 1), m_layout);
    // The layout starts transparent; Draw hands it the box's opacity each frame.
    m_layout.m_opacity = 0;
    m_layout.m_visible = 1;
    if (const Object* anchor = m_layout.FindPart("adv_select_textbox")) {
        m_text.m_x = anchor->m_x;
        m_text.m_y = anchor->m_y;
    }
    m_text.Clear();
    // A blank or all-space text leaves the box without letters.
    const std::string text(Utility::TrimSpace(m_textString));
    if (!text.empty()) {
        const Setting::SettingManager& settings = *Setting::SettingManager::GetInstance();
        // The typeface and size come from the select settings, and the colours and effects from
        // the history word font.
        const Setting::SettingFont& face = settings.m_selectSetting.font;
        const Setting::SettingFont& look = settings.m_historySetting.wordFont;
        m_text.SetStyledText(text, MakeFontKey(face.Name, face.size), look.foreColor,
                             look.withShadow, look.withLine, look.foreColor, look.shadowColor,
                             look.lineColor);
        // The letters start transparent, like the layout, until Draw passes on the list's opacity.
        SetLettersOpacity(m_text, 0);
        m_text.m_visible = 1;
    }
    // A disabled box also disables its button, so a click on it cannot choose it.
    if (!m_enabled)
        if (Controls::Button* button = GetSelectButton()) button->m_enabled = 0;
}

void SelectBoxParts::Finalize() { m_layout.Finalize(); }

Controls::Button* SelectBoxParts::GetSelectButton() const {
    return dynamic_cast<Controls::Button*>(m_layout.FindPartContaining("adv_select"));
}

// Shifts every part and the text. Show uses it to move a box from its layout's origin onto its
// place part.
void SelectBoxParts::MoveBy(int dx, int dy) {
    for (const auto& part : m_layout.GetParts()) {
        part->m_x += static_cast<float>(dx);
        part->m_y += static_cast<float>(dy);
    }
    m_text.m_x += static_cast<float>(dx);
    m_text.m_y += static_cast<float>(dy);
}

void SelectBoxParts::Update() {
    // Hidden or disabled boxes get no update.
    if (m_visible != 1 || !m_enabled) return;
    m_layout.Update();
    m_text.Update();
}

void SelectBoxParts::Draw() {
    if (m_visible != 1) return;
    m_layout.m_offsetX = m_offsetX;
    m_layout.m_offsetY = m_offsetY;
    m_layout.m_opacity = m_opacity;
    m_layout.Draw();
    m_text.m_offsetX = m_offsetX;
    m_text.m_offsetY = m_offsetY;
    SetLettersOpacity(m_text, m_opacity);
    m_text.Draw();
}

// These input handlers reach the layout only for enabled boxes.
void SelectBoxParts::OnLeftButtonDown(const Input::Point& position) {
    if (m_enabled) m_layout.OnLeftButtonDown(position);
}

void SelectBoxParts::OnLeftButtonUp(const Input::Point& position) {
    if (m_enabled) m_layout.OnLeftButtonUp(position);
}

void SelectBoxParts::OnMouseMove(const Input::Point& position) {
    if (m_enabled) m_layout.OnMouseMove(position);
}

// Hidden until Show.
SelectObject::SelectObject() { m_visible = 0; }

SelectObject::~SelectObject() { Finalize(); }

void SelectObject::Finalize() {
    m_boxes.clear();
    m_layout.Finalize();
}

bool SelectObject::LoadLayout(int style) {
    const std::string name = Numbered("ADV_select%d", style);
    bool present = false;
    // The layout's presence is checked in the archives when packing is set, and on disk otherwise.
    // Nothing is loaded when it is absent.
    if (Setting::SettingManager::GetInstance()->m_systemSetting.pack != 0) {
        const IO::PackedFileManager* archives = IO::PackedFileManager::GetInstance();
        present = archives && archives->HasArchive("Layout\\" + name + ".tslay");
    } else {
        const auto path = Platform::ToNativePath(
            IO::FileManager::GetInstance()->GetPath(IO::FileManager::Layout) + name + ".tslay");
        // A path that cannot be converted counts as absent.
        present = path && Platform::FileExists(*path);
    }
    if (!present) return false;
    LayoutLoader().Load(name, m_layout);
    m_layout.m_opacity = 0;
    return true;
}

void SelectObject::Show(const std::vector<std::string>& texts, int style,
                        const std::vector<int>& enabled) {
    // Drops the boxes and layout of any previous list before building the new one.
    Finalize();
    m_visible = 1;
    m_opacity = 0;
    m_state = FadingIn;
    m_closeRequested = 0;
    m_pressTaken = false;
    m_focus = -1;
    // A missing style falls back to the first one, so that the list can always finish.
    if (!LoadLayout(style) && !LoadLayout(1))
        Debug::DebugManager::Log(Numbered("select: no layout ADV_select%d\n", style));

    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const Object* place = m_layout.FindPart(Numbered("adv_select_box%02d", n));
        if (!place) continue;  // no box; the indices of later choices stay as they are
        // The box index is the zero-based choice, and the button is named with index + 1. For
        // example, the third text gets index 2 and button "adv_select3", which ChoiceOfButton maps
        // back to 2.
        auto box = std::make_unique<SelectBoxParts>(static_cast<int>(i));
        box->m_textString = texts[i];
        // Choices beyond the enabled list count as enabled.
        box->m_enabled = i < enabled.size() ? enabled[i] : 1;
        box->Initialize();
        box->MoveBy(TruncateToInt(place->m_x), TruncateToInt(place->m_y));
        // Focus starts on the first enabled choice.
        if (box->m_enabled && m_focus < 0) m_focus = box->m_index;
        if (Controls::Button* button = box->GetSelectButton()) {
            button->m_name = Numbered("adv_select%d", n);
            button->AddHandler(Controls::EventModeClick,
                               Controls::MakeHandler(this, &SelectObject::OnSelected));
        }
        m_boxes.push_back(std::move(box));
    }
    if (m_focus < 0) {
        // Nothing can be chosen: finish at once rather than wait for ever.
        Debug::DebugManager::Log("select: no enabled choice\n");
        m_closeRequested = 1;
    }

    const std::string& sound = Setting::SettingManager::GetInstance()->m_systemSetting.selectBoxSe;
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
        sounds && !sound.empty()) {
        sounds->Load(sound, 1, false, true);
        sounds->Play(sound, false);
    }
    // Applies the first fade step at once, so the list leaves Show at opacity 10.
    Update();
}

void SelectObject::OnSelected(Controls::Control* sender) {
    const int choice = sender ? ChoiceOfButton(*sender) : -1;
    // A sender without a parsable name, or one naming no box, is ignored.
    if (choice < 0 || !FindBox(choice)) return;
    m_focus = choice;
    // The close itself happens on the next Update.
    m_closeRequested = 1;
    if (Input::InputManager* input = Input::InputManager::GetInstance())
        input->m_inputAvailable = 0;
}

SelectBoxParts* SelectObject::FindBox(int choice) const {
    for (const auto& box : m_boxes)
        if (box->m_index == choice) return box.get();
    return nullptr;
}

// Finds the focused box's position in m_boxes and steps to its neighbour, wrapping around.
// Example: 3 boxes, position 0, step -1 gives (0 - 1 + 3) % 3 = 2. A disabled neighbour leaves the
// focus where it is rather than skipping past it.
void SelectObject::MoveFocus(int step) {
    if (m_boxes.empty()) return;
    const int count = static_cast<int>(m_boxes.size());
    int position = 0;
    while (position < count && m_boxes[position]->m_index != m_focus) ++position;
    if (position == count) return;
    const int candidate = (position + step + count) % count;
    if (m_boxes[candidate]->m_enabled) m_focus = m_boxes[candidate]->m_index;
}

void SelectObject::Update() {
    if (m_visible != 1) return;
    // A pending close is handled before the fade step of the same update.
    if (m_closeRequested) {
        Close();
        m_closeRequested = 0;
    }
    // The new state is applied only after the layout, boxes and highlight are updated, so this
    // frame runs under the old state.
    int next = m_state;
    if (m_state == FadingIn) {
        m_opacity = std::min(255, m_opacity + kFadeStep);
        next = m_opacity == 255 ? Waiting : FadingIn;
    } else if (m_state == FadingOut) {
        if (m_opacity >= kFadeStep + 1) {
            m_opacity -= kFadeStep;
        } else {
            // The last step hides the list and drops its boxes, so the loops below then find
            // nothing to update.
            m_visible = 0;
            Finalize();
            m_opacity = 0;
            next = Done;
        }
    }
    m_layout.Update();
    for (const auto& box : m_boxes) box->Update();
    UpdateHighlight();
    m_state = next;
}

void SelectObject::UpdateHighlight() {
    for (const auto& box : m_boxes) {
        const bool focused = box->m_index == m_focus;
        if (Controls::Button* button = box->GetSelectButton(); button && box->m_enabled) {
            // Clearing held from a box that lost focus also returns its button to the normal
            // state.
            if (button->m_held && !focused) button->m_state = Controls::Button::StateNormal;
            button->m_held = focused;
        }
        // Every box's text is coloured, disabled ones included, by whether it holds the focus.
        box->m_text.SetColor(focused ? kLit : kDim);
    }
}

void SelectObject::DrawWith(const Drawing::Matrix* parent) {
    if (m_visible != 1) return;
    m_layout.m_opacity = m_opacity;
    // Only the layout gets the parent matrix; the boxes draw without it.
    m_layout.DrawWith(parent);
    for (const auto& box : m_boxes) {
        box->m_opacity = m_opacity;
        box->Draw();
    }
}

void SelectObject::OnKeyDown(int key) {
    if (m_state != Waiting) return;
    if (key == kKeyEnter || key == kKeyPadEnter) {
        // Enter clicks the focused box's button; with no focused box it does nothing.
        if (SelectBoxParts* box = FindBox(m_focus))
            if (Controls::Button* button = box->GetSelectButton()) button->Click();
    } else if (key == kKeyUp || key == kKeyLeft) {
        MoveFocus(-1);
    } else if (key == kKeyDown || key == kKeyRight) {
        MoveFocus(1);
    }
}

void SelectObject::OnLeftButtonDown(const Input::Point& position) {
    // Records whether this press reached the shown list, for OnLeftButtonUp.
    m_pressTaken = m_state == Waiting;
    if (!m_pressTaken) return;
    for (const auto& box : m_boxes) box->OnLeftButtonDown(position);
}

void SelectObject::OnLeftButtonUp(const Input::Point& position) {
    // A release picks only after a press the shown list took: the second click of a double
    // click that lands while the list fades in must not choose what the player never saw.
    if (m_state != Waiting || !std::exchange(m_pressTaken, false)) return;
    for (const auto& box : m_boxes) box->OnLeftButtonUp(position);
}

void SelectObject::OnMouseMove(const Input::Point& position) {
    if (m_state != Waiting) return;
    // When boxes overlap under the pointer, the last one in m_boxes takes the focus; disabled
    // boxes never do.
    for (const auto& box : m_boxes) {
        box->OnMouseMove(position);
        Controls::Button* button = box->GetSelectButton();
        if (!button || !button->HitTest(position.x, position.y)) continue;
        const SelectBoxParts* target = FindBox(ChoiceOfButton(*button));
        if (target && target->m_enabled) m_focus = target->m_index;
    }
}

}  // namespace Objects

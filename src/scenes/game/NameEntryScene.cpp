/*
 * Runs the name entry screen as a three-state machine in `m_state`: editing, zooming, then
 * waiting. Initialize loads the layout, hides the zoom picture, binds the OK and reset buttons,
 * and places the two text fields at their marker parts, filled with the database defaults.
 * OnDecide with both names given stores them and starts the zoom, which UpdateZoomOut plays frame
 * by frame. StartGame then waits out the delay and hands the screen to a new play scene, falling
 * back to editing when none can be made. The fields' `m_active` flags are switched together, so a
 * click on either field leaves only that one active.
 */
#include "scenes/game/NameEntryScene.h"

#include "app/TesselApp.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "platform/clock.h"
#include "platform/ime.h"
#include "scenes/SceneManager.h"
#include "scenes/game/QuenvaleScenarioScene.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "variable/PlayData.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered = RegisterSceneClass(
    NameEntryScene::kClassName, [] { return std::make_unique<NameEntryScene>(); });

// The channel the zoom sound is loaded on.
constexpr int kEffectChannel = 1;
constexpr int kKeyEnter = 28;
constexpr int kKeyPadEnter = 156;
// Opacity rises by 10 each zoom frame and is clamped, so it reaches 255 on frame 26 (260 clamped),
// before the 30 zoom steps end.
constexpr int kZoomOpacityStep = 10;
// The input method's windows go where the picture is not, so that they never cover it.
constexpr int kImeOffPicture = 2000;

// The text is cleared first, so without the settings the field is left empty rather than keeping
// its old text.
void ShowText(Controls::TextEdit& field, const std::string& text) {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    field.m_text.Clear();
    if (settings) field.m_text.SetText(text, settings->m_textEditSetting.font);
}

}  // namespace

// Only the table's first row is read. A failed prepare or an empty table logs and gives empty
// strings; without the database manager nothing is logged.
NameEntryScene::DefaultNames NameEntryScene::LoadDefaultNames() {
    DefaultNames names;
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!databases) return names;
    const auto query =
        databases->m_gameData.Prepare("SELECT firstname, familyname FROM nameentry_default");
    if (query && query->Step()) {
        query->ColumnText(0, names.first);
        query->ColumnText(1, names.family);
    } else {
        Debug::DebugManager::Log("name entry: no default names in nameentry_default\n");
    }
    return names;
}

void NameEntryScene::Initialize() {
    Scene::Initialize();
    LoadShownLayout(kLayoutName);
    m_state = kEditing;
    // The layout's zoom picture is kept hidden and transparent; it is shown only through the
    // separate board that StartZoom makes from it.
    if (auto* zoom = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kZoomPicture))) {
        zoom->m_visible = 0;
        zoom->m_opacity = 0;
    }
    BindButtons();
    CreateTextEdits();
    BindSystemButtons();
    // The input method's area is a 1x1 rectangle at (2000, 2000), off the picture.
    if (CMainFrame* frame = CTesselApp::GetMainFrame(); frame && frame->GetWindow())
        Platform::SetTextInputRect(*frame->GetWindow(), kImeOffPicture, kImeOffPicture, 1, 1);
}

// Only the OK and reset buttons get handlers here; the system buttons are bound by
// BindSystemButtons.
void NameEntryScene::BindButtons() {
    for (const auto& part : m_layout.GetParts()) {
        auto* button = dynamic_cast<Controls::Button*>(part.get());
        if (!button) continue;
        void (NameEntryScene::*handler)(Controls::Control*) = nullptr;
        if (button->m_name == kOkButton) handler = &NameEntryScene::OnDecide;
        if (button->m_name == kResetButton) handler = &NameEntryScene::OnReset;
        if (!handler) continue;
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
    }
}

// The field takes the marker part's position. When the marker is missing, the field is not
// initialised and gets no click handler.
bool NameEntryScene::SetUpField(Controls::TextEdit& field, const char* marker, const char* name,
                                const std::string& text) {
    const Objects::Object* at = m_layout.FindPart(marker);
    if (!at) return false;
    field.Initialize();
    field.m_x = at->m_x;
    field.m_y = at->m_y;
    field.m_name = name;
    ShowText(field, text);
    field.m_visible = 1;
    field.m_opacity = 255;
    field.AddHandler(Controls::EventClick,
                     Controls::MakeHandler(this, &NameEntryScene::OnTextEditClicked));
    return true;
}

void NameEntryScene::CreateTextEdits() {
    const DefaultNames defaults = LoadDefaultNames();
    // The family name field starts active and the first name field inactive.
    if (SetUpField(m_firstName, kFirstNameMarker, "firstName", defaults.first))
        m_firstName.m_active = 0;
    if (SetUpField(m_familyName, kFamilyNameMarker, "familyName", defaults.family))
        m_familyName.m_active = 1;
}

void NameEntryScene::OnTextEditClicked(Controls::Control* sender) {
    // A sender that is neither field leaves both inactive.
    m_firstName.m_active = sender == &m_firstName ? 1 : 0;
    m_familyName.m_active = sender == &m_familyName ? 1 : 0;
}

void NameEntryScene::OnReset(Controls::Control*) {
    const DefaultNames defaults = LoadDefaultNames();
    ShowText(m_firstName, defaults.first);
    ShowText(m_familyName, defaults.family);
    m_firstName.m_active = 0;
    m_familyName.m_active = 1;
}

void NameEntryScene::OnDecide(Controls::Control*) {
    // Ignored outside editing, so a click during the zoom or the wait cannot store the names again
    // or restart the zoom.
    if (m_state != kEditing) return;
    const std::string& first = m_firstName.m_text.m_text;
    const std::string& family = m_familyName.m_text.m_text;
    if (first.empty() || family.empty()) {
        // The first name is checked first: with both fields empty, the first name field becomes
        // the active one.
        OnTextEditClicked(first.empty() ? &m_firstName : &m_familyName);
        return;
    }
    if (Variable::PlayData* play = Variable::PlayData::GetInstance()) {
        play->firstName = first;
        play->familyName = family;
    }
    // Kept in the system variables as well as in the play data, as the last names entered.
    if (auto* system = Variable::SystemVariableManager::GetInstance()) {
        system->SetString(kLastFirstName, first);
        system->SetString(kLastFamilyName, family);
    }
    StartZoom();
    m_firstName.m_active = 0;
    m_familyName.m_active = 0;
}

void NameEntryScene::StartZoom() {
    m_state = kZooming;
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        sounds->Load(kZoomSound, kEffectChannel, false, true);
        sounds->Play(kZoomSound, false);
    }
    const auto* picture = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kZoomPicture));
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    // The board has the picture's size and image. Without the picture, the board manager or the
    // file manager, or when creation fails, `m_zoomBoard` stays empty.
    if (picture && boards && files) {
        m_zoomBoard.reset(boards->CreateBoardWithImage(
            picture->m_board.width, picture->m_board.height,
            files->GetPath(IO::FileManager::Texture) + picture->m_imageName));
    }
    if (!m_zoomBoard) {
        // Nothing to zoom: the wait before the play starts right away.
        m_state = kWaiting;
        m_startTime = Platform::GetMilliseconds();
        return;
    }
    m_zoomBoard->SetSourcePosition(picture->m_board.u, picture->m_board.v);
    m_zoomBoard->m_x = Objects::TruncateToInt(picture->m_x);
    m_zoomBoard->m_y = Objects::TruncateToInt(picture->m_y);
    // The curve covers kZoomStartScale - 1.0f, that is 2.0, and UpdateZoomOut takes its value off
    // the start scale of 3.0.
    m_zoomBoard->m_scale = kZoomStartScale;
    m_zoomOpacity = 0;
    m_zoomBoard->m_quad->m_opacity = 0;
    m_zoomFrame = 0;
    m_zoomCurve.Initialize(Utility::IncrementCalculator::kEaseIn, kZoomStartScale - 1.0f,
                           kZoomSteps);
}

// Called only in kZooming, which StartZoom keeps only when `m_zoomBoard` exists. The curve index
// is clamped at 30, while the state changes only once `m_zoomFrame` reaches 31, so the last scale
// is held for one extra frame.
void NameEntryScene::UpdateZoomOut() {
    m_zoomOpacity = std::min(m_zoomOpacity + kZoomOpacityStep, 255);
    m_zoomBoard->m_quad->m_opacity = static_cast<std::uint8_t>(m_zoomOpacity);
    ++m_zoomFrame;
    m_zoomBoard->m_scale =
        kZoomStartScale - m_zoomCurve.GetValue(std::min(m_zoomFrame, kZoomSteps));
    if (m_zoomFrame <= kZoomSteps) return;
    m_zoomBoard->m_quad->m_opacity = 255;
    m_state = kWaiting;
    m_startTime = Platform::GetMilliseconds();
}

void NameEntryScene::StartGame() {
    // The wait is measured from `m_startTime` with unsigned arithmetic and must exceed 1000 ms.
    if (Platform::GetMilliseconds() - m_startTime <= kStartDelayMs) return;
    if (QuenvaleScenarioScene::StartNewPlay(this)) return;
    // No play scene to go to: the names may be entered again, or the player goes back.
    Debug::DebugManager::Log("name entry: no play scene to start\n");
    // The board is dropped so that a later OK goes through StartZoom again; the family name field
    // becomes active.
    m_zoomBoard.reset();
    m_state = kEditing;
    m_familyName.m_active = 1;
}

void NameEntryScene::Update() {
    m_layout.Update();
    // Each frame runs the step of the current state; kWaiting polls StartGame until the delay has
    // passed.
    switch (m_state) {
        case kEditing:
            m_familyName.Update();
            break;
        case kZooming:
            UpdateZoomOut();
            break;
        case kWaiting:
            StartGame();
            break;
    }
    m_firstName.Update();
}

void NameEntryScene::DrawScene(Platform::GpuDevice* device) {
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    m_firstName.Draw();
    m_familyName.Draw();
    // The zoom board is drawn last, over the layout and the fields.
    if (m_zoomBoard) m_zoomBoard->Draw();
}

void NameEntryScene::Back(Controls::Control*) {
    // Back is a handler override, reached from the right click or the "!_back" button.
    if (SceneManager* scenes = SceneManager::GetInstance()) scenes->ReturnOrGoToTitle(this);
}

void NameEntryScene::OnLeftButtonDown(const Input::Point& position) {
    m_layout.OnLeftButtonDown(position);
    m_firstName.OnLeftButtonDown(position);
    m_familyName.OnLeftButtonDown(position);
}

void NameEntryScene::OnKeyUp(int key) {
    Scene::OnKeyUp(key);
    if (key != kKeyEnter && key != kKeyPadEnter) return;
    // A field becomes inactive only when it is active and holds text; an empty active field stays
    // active.
    for (Controls::TextEdit* field : {&m_firstName, &m_familyName})
        if (field->m_active == 1 && !field->m_text.m_text.empty()) field->m_active = 0;
}

void NameEntryScene::Finalize() {
    Scene::Finalize();
    m_firstName.Finalize();
    m_familyName.Finalize();
    m_zoomBoard.reset();
}

}  // namespace Scenes

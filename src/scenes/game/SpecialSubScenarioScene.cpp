/*
 * Runs the sub-scenario room: a layout with the type buttons, ten list rows, and a scroll bar with
 * up and down buttons, filled from table special_subscenario_item. Initialize binds the rows and
 * buttons and then presses type button 1, so the room opens on type 0. A type button loads that
 * type's entries into m_entries, and the rows in m_rows borrow raw pointers to them through
 * SetEntry. m_first is the entry shown in the top row, and ScrollBy and OnScrollbarChanged keep it
 * in step with the bar. A row click pushes the replay scene over the room, and Resume and Back
 * restart the music when control comes back.
 */
#include "scenes/game/SpecialSubScenarioScene.h"

#include <algorithm>

#include "audio/BgmManager.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "controls/PolygonRegion.h"
#include "controls/Scrollbar.h"
#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "io/DataBaseManager.h"
#include "io/ResourceName.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/ExtrasRoom.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {
namespace {

// Registers the class by name during static initialization, so the scene manager can create the
// room from kClassName.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(SpecialSubScenarioScene::kClassName,
                       [] { return std::make_unique<SpecialSubScenarioScene>(); });

constexpr const char* kReplayScene = "MemoryScene";
constexpr const char* kMenuScene = "SpecialMenuScene";
constexpr const char* kTypeButton = "sp_memory_ch";
constexpr const char* kRowName = "item";
constexpr const char* kScrollbar = "memory_scroll";
constexpr const char* kScrollUp = "memory_scroll_up";
constexpr const char* kScrollDown = "memory_scroll_down";
// LoadItems reads the columns by position: 0 is the entry number, 1 the title, and 2 the name used
// both as the script file and as a system variable.
constexpr const char* kItemQuery = "select * from special_subscenario_item where type = ?";
constexpr int kVoiceChannel = 2;
// Each type's caption starts this many pixels below the previous one, so type 2 shows from source
// y 82.
constexpr int kCaptionHeight = 41;  // the type captions are stacked in the "chara_name" image

// The type buttons' hit polygons in screen pixels, button 1 first.
constexpr Input::Point kTypePolygons[SpecialSubScenarioScene::kTypeButtonCount][4] = {
    {{37, 292}, {106, 284}, {119, 416}, {52, 423}},
    {{116, 282}, {184, 275}, {198, 406}, {130, 413}},
    {{196, 273}, {264, 266}, {278, 397}, {209, 404}},
    {{276, 265}, {343, 258}, {358, 389}, {290, 396}},
    {{52, 431}, {120, 424}, {133, 555}, {66, 563}},
    {{131, 422}, {200, 415}, {213, 547}, {145, 554}},
    {{212, 414}, {279, 408}, {292, 539}, {224, 546}},
};

// Builds names like sp_memory_ch03 for number 3; OnCharacterButton reads the number back using the
// same prefix.
std::string TypeButtonName(int number) { return Utility::AppendTwoDigits(kTypeButton, number); }

}  // namespace

// ---- Life cycle ------------------------------------------------------------------------------

void SpecialSubScenarioScene::Initialize() {
    SetDefaultView();
    Objects::LayoutLoader().Load(kLayout, m_layout);
    m_layout.m_visible = 1;
    m_layout.m_opacity = 255;
    BindSystemButtons();
    BindItems();
    CreateButtons();
    if (auto* bar = dynamic_cast<Controls::Scrollbar*>(m_layout.FindPart(kScrollbar)))
        bar->AddHandler(Controls::EventValueChanged,
                        Controls::MakeHandler(this, &SpecialSubScenarioScene::OnScrollbarChanged));
    // A layout without type button 1 passes null here, which OnCharacterButton ignores, leaving
    // the list empty.
    OnCharacterButton(dynamic_cast<Controls::Control*>(m_layout.FindPart(TypeButtonName(1))));
}

void SpecialSubScenarioScene::BindItems() {
    // Rows are named item01 to item10 so OnItem can turn a sender's name back into an index into
    // m_rows; a row whose sp_memory_box part is missing keeps its initial position.
    for (int i = 1; i <= kRowCount; ++i) {
        SubScenarioItem& row = m_rows[i - 1];
        row.Initialize();
        if (const Objects::Object* box =
                m_layout.FindPart(Utility::AppendTwoDigits("sp_memory_box", i))) {
            row.m_x = box->m_x;
            row.m_y = box->m_y;
        }
        row.m_name = Utility::AppendTwoDigits(kRowName, i);
        row.AddHandler(Controls::EventClick,
                       Controls::MakeHandler(this, &SpecialSubScenarioScene::OnItem));
    }
}

void SpecialSubScenarioScene::CreateButtons() {
    using Handler = void (SpecialSubScenarioScene::*)(Controls::Control*);
    const auto bind = [this](Controls::Button* button, Handler handler) {
        if (!button) return;
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
    };
    bind(dynamic_cast<Controls::Button*>(m_layout.FindPart(kScrollUp)),
         &SpecialSubScenarioScene::OnScrollUp);
    bind(dynamic_cast<Controls::Button*>(m_layout.FindPart(kScrollDown)),
         &SpecialSubScenarioScene::OnScrollDown);
    // The count must not exceed kTypeButtonCount, because kTypePolygons is indexed by n - 1 below.
    m_typeButtonCount = kTypeButtonCount;
    for (int n = 1; n <= m_typeButtonCount; ++n) {
        auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(TypeButtonName(n)));
        if (!button) continue;
        // Replaces the button's hit area with its slanted polygon, so clicks follow the drawn
        // shape rather than a rectangle.
        button->m_hitRegion = std::make_unique<Controls::PolygonRegion>(kTypePolygons[n - 1], 4);
        bind(button, &SpecialSubScenarioScene::OnCharacterButton);
    }
}

void SpecialSubScenarioScene::Finalize() {
    Scene::Finalize();
    for (SubScenarioItem& row : m_rows) row.Finalize();
    ClearItems();
}

void SpecialSubScenarioScene::ClearItems() {
    // Rows hold raw pointers into m_entries, so the pointers are cleared before the entries are
    // freed and no row is left pointing at a deleted entry.
    for (SubScenarioItem& row : m_rows) row.m_entry = nullptr;
    m_entries.clear();
}

// ---- Frames ----------------------------------------------------------------------------------

void SpecialSubScenarioScene::Update() {
    Scene::Update();
    for (SubScenarioItem& row : m_rows) row.Update();
}

void SpecialSubScenarioScene::DrawScene(Platform::GpuDevice* device) {
    Scene::DrawScene(device);
    m_objectManager.Draw();
    // Rows are drawn after the object manager, so they appear on top of it.
    for (SubScenarioItem& row : m_rows) row.Draw();
}

void SpecialSubScenarioScene::Resume() {
    // The first call is skipped; later calls, which follow a replay, restart the music and unload
    // voice channel 2.
    if (m_firstResume) {
        m_firstResume = 0;
        return;
    }
    if (Audio::BgmManager* music = Audio::BgmManager::GetInstance()) music->PlayTop();
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->UnloadChannel(kVoiceChannel);
}

void SpecialSubScenarioScene::Back(Controls::Control*) {
    SceneManager* scenes = SceneManager::GetInstance();
    if (!scenes) return;
    if (m_returnScene) {
        scenes->ReturnFromScene(this);
        return;
    }
    // Back from a replay, which replaced itself by the room: the menu is made again.
    Scene* menu = scenes->CreateScene(kMenuScene);
    if (!menu) return;
    scenes->ReplaceScene(this, menu);
    // The menu is created without its music being restarted, so the top of the music stack is
    // started here.
    if (Audio::BgmManager* music = Audio::BgmManager::GetInstance()) music->PlayTop();
}

// ---- Input -----------------------------------------------------------------------------------

void SpecialSubScenarioScene::OnLeftButtonUp(const Input::Point& position) {
    m_layout.OnLeftButtonUp(position);
    // Rows are not layout parts, so input reaches them only by being forwarded here after the
    // layout has it.
    for (SubScenarioItem& row : m_rows) row.OnLeftButtonUp(position);
}

void SpecialSubScenarioScene::OnMouseMove(const Input::Point& position) {
    m_layout.OnMouseMove(position);
    for (SubScenarioItem& row : m_rows) row.OnMouseMove(position);
}

// ---- Types and the list ----------------------------------------------------------------------

void SpecialSubScenarioScene::OnCharacterButton(Controls::Control* sender) {
    // Senders without a name number give -1 or less and are ignored.
    const int number = sender ? Utility::ReadNameNumber(sender->m_name, kTypeButton) : -1;
    if (number < 1) return;
    const int type = number - 1;
    if (auto* caption = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart("chara_name"));
        caption && caption->m_quad)
        caption->m_quad->SetSourcePosition(0, kCaptionHeight * type);
    for (int n = 1; n <= m_typeButtonCount; ++n) {
        auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(TypeButtonName(n)));
        if (!button) continue;
        // A button losing its hold is set back to StateNormal before m_held changes, so only the
        // pressed button stays held.
        if (button->m_held == 1) button->m_state = Controls::Button::StateNormal;
        button->m_held = n == number ? 1 : 0;
    }
    LoadItems(type);
    ShowPage(0);
    // With ten or fewer entries everything fits, so the bar and its two buttons are hidden; 11
    // entries show them.
    const bool scrolls = static_cast<int>(m_entries.size()) > kRowCount;
    for (const char* name : {kScrollbar, kScrollUp, kScrollDown})
        if (Objects::Object* part = m_layout.FindPart(name)) part->m_visible = scrolls ? 1 : 0;
    if (auto* bar = dynamic_cast<Controls::Scrollbar*>(m_layout.FindPart(kScrollbar)))
        bar->SetRatio(0);
}

void SpecialSubScenarioScene::LoadItems(int type) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    const auto query = databases ? databases->m_gameData.Prepare(kItemQuery) : nullptr;
    // On a failed prepare or bind, only a log message is written and the current entries stay as
    // they were.
    if (!query || !query->BindInt(1, type)) {
        Debug::DebugManager::Log("special_subscenario_item cannot be read\n");
        return;
    }
    ClearItems();
    while (query->Step()) {
        auto entry = std::make_unique<Entry>();
        entry->number = query->ColumnInt(0);
        query->ColumnText(1, entry->title);
        query->ColumnText(2, entry->flagName);
        m_entries.push_back(std::move(entry));
    }
    // The list restarts at its top; OnCharacterButton then sets the bar to 0 to match.
    m_first = 0;
}

void SpecialSubScenarioScene::ShowPage(int first) {
    const int count = static_cast<int>(m_entries.size());
    // first equal to count is accepted and shows no rows.
    if (first < 0 || first > count) return;
    for (SubScenarioItem& row : m_rows) row.m_visible = 0;
    for (int i = 0; i < kRowCount && first + i < count; ++i) {
        SubScenarioItem& row = m_rows[i];
        row.m_visible = 1;
        // The second argument is the entry's 1-based position in the whole list, so with first 4
        // the third row gets 7.
        row.SetEntry(m_entries[first + i].get(), first + i + 1);
    }
}

int SpecialSubScenarioScene::GetLastFirst() const {
    // Returns the largest first row that still fills the page: 14 entries give 4, and 7 entries
    // give 0.
    return std::max(0, static_cast<int>(m_entries.size()) - kRowCount);
}

void SpecialSubScenarioScene::OnScrollbarChanged(Controls::Control* sender) {
    const auto* bar = dynamic_cast<const Controls::Scrollbar*>(sender);
    if (!bar) return;
    // A bar whose limits were given the wrong way round reads outside 0..1.
    const int first =
        std::clamp(static_cast<int>(bar->GetRatio() * GetLastFirst() + 0.5), 0, GetLastFirst());
    ShowPage(first);
    m_first = first;
}

void SpecialSubScenarioScene::ScrollBy(int step) {
    const int first = m_first + step;
    // Steps out of range are refused: with 14 entries, 3 plus 1 gives 4 and a bar ratio of 1.0,
    // while a further step down from 4 is dropped.
    if (first < 0 || first > GetLastFirst()) return;
    m_first = first;
    if (auto* bar = dynamic_cast<Controls::Scrollbar*>(m_layout.FindPart(kScrollbar)))
        bar->SetRatio(static_cast<double>(first) / GetLastFirst());
    ShowPage(first);
}

void SpecialSubScenarioScene::OnScrollUp(Controls::Control*) { ScrollBy(-1); }

void SpecialSubScenarioScene::OnScrollDown(Controls::Control*) { ScrollBy(1); }

// ---- Replay ----------------------------------------------------------------------------------

void SpecialSubScenarioScene::OnItem(Controls::Control* sender) {
    const int number = sender ? Utility::ReadNameNumber(sender->m_name, kRowName) : -1;
    // Rows are item01 to item10; any other number falls outside m_rows and is ignored.
    if (number < 1 || number > kRowCount) return;
    SubScenarioItem& row = m_rows[number - 1];
    if (!row.m_entry) return;
    const std::string script = row.m_entry->flagName;
    // The name comes from the game database and is opened as a file of the scenario folder.
    if (script.empty() || !IO::IsNameInsideFolder(script)) {
        Debug::DebugManager::Log("sub-scenario " + script + " refused: not a script name\n");
        return;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    Scene* created = scenes ? scenes->CreateScene(kReplayScene) : nullptr;
    if (!created) return;
    PlaySelectSound();
    // The room stays on the stack under the replay, which is initialized only after being pushed.
    scenes->PushScene(created, this);
    scenes->ClearNewScenes();
    created->Initialize();
    auto* replay = dynamic_cast<ScenarioScene*>(created);
    // A script that cannot be opened would leave the replay blank: it hands the room back,
    // and the entry has not been seen.
    if (replay && !replay->m_conductor.Start(script)) {
        replay->Leave();
        return;
    }
    // The script's variable is set to 2 and the row's state updated only after the script has
    // started; a failed start leaves both untouched.
    if (auto* system = Variable::SystemVariableManager::GetInstance()) system->SetInt(script, 2);
    row.SetState(1, 0);
}

}  // namespace Scenes

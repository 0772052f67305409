/*
 * Lists the quick-save ring as a column of rows that scroll by buttons, wheel and scrollbar, and
 * loads the save under a clicked row. The constructor makes as many rows as the setting asks for.
 * Initialize binds the layout parts and the rows, then places the view so that it ends at the
 * newest quick save. Every scroll path sets m_first, the list index of the top row, and calls
 * RefreshSlots, which gives row i save id kFirstId + m_first + i and reads its data. A click goes
 * through the yes/no question to OnDialogResult, which accepts only ids inside the ring.
 */
#include "scenes/QuickLoadScene.h"

#include <algorithm>

#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "scenes/SaveLoadScene.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "variable/Preference.h"

namespace Scenes {
namespace {

// Registers a factory under the class name, so the scene can be created from that name.
[[maybe_unused]] const bool kRegistered = RegisterSceneClass(
    QuickLoadScene::kClassName, [] { return std::make_unique<QuickLoadScene>(); });

constexpr int kFirstId = IO::SaveManager::kFirstQuickSaveId;
constexpr int kLastId = IO::SaveManager::kLastQuickSaveId;
// List index 0 is kFirstId and index kListSize - 1 is kLastId, so a list index plus kFirstId is
// always an id inside the ring.
static_assert(kLastId - kFirstId + 1 == QuickLoadScene::kListSize, "the list is the whole ring");

// Whether the quick save under `id` is the one written last: the ring writes the last id's
// successor next, the first id after the last; a next id one past the ring, stored by
// earlier versions, still marks the last id.
bool IsNewest(int id, int next) { return id + 1 == next || (id == kLastId && next == kFirstId); }

// A missing setting manager or a negative count gives 0 rows. A count of 150 is logged and becomes
// kListSize.
int ConfiguredRowCount() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    const int count = settings ? settings->m_systemSetting.save.quickLoadItemCount : 0;
    // More rows than the ring holds would list ids of the save screen's slots.
    if (count > QuickLoadScene::kListSize) {
        Debug::DebugManager::Log("quickLoadItemCount " + std::to_string(count) + " above " +
                                 std::to_string(QuickLoadScene::kListSize) + ", clamped");
        return QuickLoadScene::kListSize;
    }
    return std::max(count, 0);
}

// 0 when there are no preferences; Initialize then computes a negative start, which its clamp
// turns into 0.
int LastQuickSaveId() {
    const Variable::Preference* options = Variable::Preference::GetInstance();
    return options ? options->lastquicksaveid : 0;
}

}  // namespace

// The rows are made here, so m_rowCount and m_rows agree before Initialize binds them; the scene
// owns each row.
QuickLoadScene::QuickLoadScene() : m_rowCount(ConfiguredRowCount()) {
    for (int i = 0; i < m_rowCount; ++i) m_rows.push_back(std::make_unique<QuickLoadPlayData>());
}

QuickLoadScene::~QuickLoadScene() = default;

// ---- Life cycle ------------------------------------------------------------------------------

void QuickLoadScene::Initialize() {
    // The layout is loaded before the binding steps, which look up their parts in it. The
    // scrollbar is bound before SetScrollPosition, which does nothing without it.
    SetDefaultView();
    LoadShownLayout(kLayoutName);
    BindSystemButtons();
    CreateScrollButtons();
    BindSlots();
    BindScrollbar();
    // The newest quick save, the one before the next id, ends the view; after a full turn of
    // the ring the next id is the first again and the view ends at the last id.
    int next = LastQuickSaveId();
    // With 10 rows and next 130, the newest save is 129 and m_first becomes clamp(130 - 100 - 10,
    // 0, 90) = 20, so the rows show ids 120 to 129. With a full ring and next 100, next becomes
    // 200 and m_first becomes 90, so the view ends at 199. With an empty ring and next 100, the
    // start is negative and clamps to 0.
    if (next == kFirstId && CountQuickSaves() == kListSize) next = kLastId + 1;
    m_first = std::clamp(next - kFirstId - m_rowCount, 0, std::max(LastFirst(), 0));
    SetScrollPosition(m_first);
    RefreshSlots();
}

void QuickLoadScene::CreateScrollButtons() {
    // Each scroll button is found by name. A part that is missing, or is not a Button, is skipped
    // and that scroll path simply has no button.
    const std::pair<const char*, void (QuickLoadScene::*)(Controls::Control*)> buttons[] = {
        {"qload_upup", &QuickLoadScene::OnPageUp},
        {"qload_up", &QuickLoadScene::OnLineUp},
        {"qload_down", &QuickLoadScene::OnLineDown},
        {"qload_downdown", &QuickLoadScene::OnPageDown},
    };
    for (const auto& [name, handler] : buttons) {
        auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(name));
        if (!button) continue;
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
    }
}

void QuickLoadScene::BindSlots() {
    for (int i = 0; i < m_rowCount; ++i) {
        // Row i is placed at part "qload_box{i+1}" and named "qload_item_{i, two digits}", a name
        // that OnSlotButton parses back into i. When the box part is missing, the row keeps its
        // own position.
        QuickLoadPlayData& row = *m_rows[static_cast<std::size_t>(i)];
        row.Initialize();
        if (const Objects::Object* place =
                m_layout.FindPart(FormatSaveName("qload_box%d", i + 1))) {
            row.m_x = place->m_x;
            row.m_y = place->m_y;
        }
        row.m_name = FormatSaveName("qload_item_%02d", i);
        row.AddHandler(Controls::EventClick,
                       Controls::MakeHandler(this, &QuickLoadScene::OnSlotButton));
    }
}

void QuickLoadScene::BindScrollbar() {
    // The scrollbar is optional: without it, the buttons and the wheel still scroll, and the
    // scrollbar calls return early.
    m_scrollbar = dynamic_cast<Controls::Scrollbar*>(m_layout.FindPart("qload_scroll"));
    if (m_scrollbar)
        m_scrollbar->AddHandler(Controls::EventValueChanged,
                                Controls::MakeHandler(this, &QuickLoadScene::OnScrollbarChanged));
}

void QuickLoadScene::Finalize() {
    // Cleared before the base Finalize because it points at a part of the layout; the scrollbar
    // handlers check it for null.
    m_scrollbar = nullptr;
    Scene::Finalize();
    for (auto& row : m_rows) row->Finalize();
    if (m_background) m_background->Finalize();
    m_background.reset();
}

// ---- Rows ------------------------------------------------------------------------------------

int QuickLoadScene::CountQuickSaves() {
    // Counts the ids from kFirstId up to, but not including, kLastId + 1. A missing manager or a
    // failed prepare, bind or step gives 0, which Initialize reads as a ring that is not full.
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    const auto query = databases ? databases->m_saveData.Prepare(
                                       "SELECT count(id) FROM playdata WHERE id >= ? and id < ? ")
                                 : nullptr;
    if (!query || !query->BindInt(1, kFirstId) || !query->BindInt(2, kLastId + 1) || !query->Step())
        return 0;
    return query->ColumnInt(0);
}

void QuickLoadScene::RefreshSlots() {
    SaveRowReader reader;
    for (int i = 0; i < m_rowCount; ++i) {
        QuickLoadPlayData& row = *m_rows[static_cast<std::size_t>(i)];
        // With m_first 20 and row 3, the list index is 23 and the id is 123.
        row.m_listIndex = m_first + i;
        const int id = kFirstId + row.m_listIndex;
        // m_saved comes only from whether the read found the id, and a row is marked newest only
        // when it holds a save.
        row.m_saved = reader.Read(id, row) ? 1 : 0;
        row.m_newest = row.m_saved && IsNewest(id, LastQuickSaveId()) ? 1 : 0;
        row.Refresh();
    }
}

// ---- Scrolling -------------------------------------------------------------------------------

void QuickLoadScene::ScrollTo(int first) {
    // No clamping happens here: every caller passes a value already within 0 to LastFirst().
    m_first = first;
    SetScrollPosition(m_first);
    RefreshSlots();
}

// With 10 rows and m_first 5, a page up goes to 0 and not to -5.
void QuickLoadScene::OnPageUp(Controls::Control*) { ScrollTo(std::max(0, m_first - m_rowCount)); }

void QuickLoadScene::OnLineUp(Controls::Control*) { ScrollTo(std::max(0, m_first - 1)); }

void QuickLoadScene::OnLineDown(Controls::Control*) {
    ScrollTo(std::min(m_first + 1, LastFirst()));
}

void QuickLoadScene::OnPageDown(Controls::Control*) {
    // With 10 rows, LastFirst() is 90, so a page down from 85 stops at 90.
    ScrollTo(std::min(m_first + m_rowCount, LastFirst()));
}

void QuickLoadScene::OnScrollbarChanged(Controls::Control*) {
    if (!m_scrollbar) return;
    // The thumb stays where the player put it.
    m_first = static_cast<int>(m_scrollbar->GetRatio() * LastFirst());
    m_first = std::clamp(m_first, 0, std::max(LastFirst(), 0));
    RefreshSlots();
}

void QuickLoadScene::SetScrollPosition(int first) {
    if (!m_scrollbar) return;
    const int last = LastFirst();
    // When the rows fill the whole list, last is 0 and the thumb is held at 0 instead of dividing
    // by zero.
    m_scrollbar->SetRatio(last > 0 ? static_cast<double>(first) / last : 0.0);
}

// ---- Loading ---------------------------------------------------------------------------------

void QuickLoadScene::OnSlotButton(Controls::Control* sender) {
    // A null sender, or a name that does not parse, gives -1 and the click is ignored.
    const int index = sender ? ParseSaveName(sender->m_name, "qload_item_%02d") : -1;
    if (index < 0 || index >= m_rowCount) return;
    // The id comes from the row's current list index, so it follows every scroll made since the
    // rows were bound.
    const int id = kFirstId + m_rows[static_cast<std::size_t>(index)]->m_listIndex;
    IO::SaveManager* saves = IO::SaveManager::GetInstance();
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!saves || !databases) return;
    // The busy flag is dropped first, so a failure notice reports a lock only if this check met
    // one. An empty row falls through both branches and does nothing.
    ForgetSaveDataBusy();
    const IO::SaveState state = saves->ValidateSlot(id, databases->m_saveData);
    if (state == IO::SaveState::kPresent)
        AskAboutSave(id, &Setting::DialogueSetting::Messages::load);
    else if (state == IO::SaveState::kError)
        TellLoadFailed();
}

void QuickLoadScene::OnDialogResult(const std::string& id, int result) {
    Scene::OnDialogResult(id, result);
    // The question's id is "%03d" of the save id. Failure notices, "Title" and "GameEnd" parse to
    // -1 or are skipped, and ids outside the ring are refused.
    if (id == "Title" || id == "GameEnd" || result != kDialogYes) return;
    const int saveId = ParseSaveName(id, "%03d");
    if (saveId >= kFirstId && saveId <= kLastId) LoadSavedGame(*this, saveId);
}

// ---- Frame and input -------------------------------------------------------------------------

void QuickLoadScene::Update() {
    m_layout.Update();
    for (auto& row : m_rows) row->Update();
    if (m_background) m_background->Update();
}

// The background handed over by the opener is drawn before the camera is applied; the layout
// follows, and the rows come last, on top of it.
void QuickLoadScene::DrawScene(Platform::GpuDevice* device) {
    if (m_background) m_background->Draw();
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    for (auto& row : m_rows) row->Draw();
}

void QuickLoadScene::OnLeftButtonUp(const Input::Point& position) {
    Scene::OnLeftButtonUp(position);
    // Each row receives the release after the scene does; a release inside a row's hit area
    // reports a click, which reaches OnSlotButton.
    for (auto& row : m_rows) row->OnLeftButtonUp(position);
}

void QuickLoadScene::OnWheel(int delta) {
    Scene::OnWheel(delta);
    // A positive delta scrolls one line up and a negative one scrolls one line down; zero does
    // nothing.
    if (delta > 0)
        OnLineUp(nullptr);
    else if (delta < 0)
        OnLineDown(nullptr);
}

void QuickLoadScene::OnMouseMove(const Input::Point& position) {
    Scene::OnMouseMove(position);
    for (auto& row : m_rows) row->OnMouseMove(position);
}

}  // namespace Scenes

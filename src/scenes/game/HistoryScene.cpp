/*
 * Runs the backlog screen. It loads the History layout and wires the scroll buttons, the scrollbar
 * and each row's buttons to member handlers. It shows kRowCount rows starting at history index
 * m_first. ScrollTo moves this window: it stores m_first, moves the scrollbar thumb and refills
 * the rows from one page of the history manager. Row buttons find their row through the two-digit
 * suffix added when the rows are created. The return button loads that entry's snapshot into the
 * scene that opened the backlog and hands control back to it.
 */
#include "scenes/game/HistoryScene.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "objects/LayoutLoader.h"
#include "objects/QuenvaleTextBox.h"
#include "scenario/HistoryManager.h"
#include "scenario/SelectState.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"
#include "variable/VariableManager.h"

namespace Scenes {
namespace {

// Registers the factory during static initialization, so the scene manager can create the backlog
// by kClassName.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(HistoryScene::kClassName, [] { return std::make_unique<HistoryScene>(); });

// The channel on which backlog voices are loaded and played.
constexpr int kVoiceChannel = 2;
constexpr const char* kIconQuery = "SELECT u, v FROM history WHERE name = ?";
constexpr const char* kOtherSpeaker = "その他";

// The row a clicked button belongs to, read with the button's own name as "<prefix>%02d";
// -1 when the name does not match or the row does not exist.
int RowOf(const Controls::Control* sender, const char* prefix) {
    const auto* button = dynamic_cast<const Controls::Button*>(sender);
    // For example, a button named history_voice03 read with the prefix history_voice gives row 3.
    // A number outside 0..kRowCount-1 also gives -1.
    const int row = button ? Utility::ReadNameNumber(button->m_name, prefix) : -1;
    return row >= 0 && row < HistoryScene::kRowCount ? row : -1;
}

// The icon cell of a speaker, or (-1, -1) when the table has no row for the name; the last
// row found wins. False when the query cannot be made or the name bound.
bool QueryIcon(const std::string& name, int& u, int& v) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    const auto query = databases ? databases->m_gameData.Prepare(kIconQuery) : nullptr;
    if (!query || !query->BindText(1, name)) return false;
    // The cells are reset only after a successful bind, so on failure the caller's values stay
    // untouched.
    u = v = -1;
    while (query->Step()) {
        u = query->ColumnInt(0);
        v = query->ColumnInt(1);
    }
    return true;
}

}  // namespace

// ---- Life cycle ------------------------------------------------------------------------------

void HistoryScene::Initialize() {
    Scene::Initialize();
    Objects::LayoutLoader().Load("History", m_layout);
    m_layout.m_opacity = 255;
    m_layout.m_visible = 1;
    BindSystemButtons();
    // The entry count is read once. Every scroll limit uses this value for the life of the screen.
    if (const auto* history = Scenario::HistoryManager::GetInstance())
        m_entryCount = history->GetCount();

    using Handler = void (HistoryScene::*)(Controls::Control*);
    const std::pair<const char*, Handler> scrollButtons[] = {
        {"history_upup", &HistoryScene::OnPageUp},
        {"history_up", &HistoryScene::OnLineUp},
        {"history_down", &HistoryScene::OnLineDown},
        {"history_downdown", &HistoryScene::OnPageDown},
    };
    // Missing buttons are skipped, so a layout without some of them still loads.
    for (const auto& [name, handler] : scrollButtons) {
        auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(name));
        if (!button) continue;
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
    }
    // The scrollbar may stay null; SetScrollPosition and OnScrollbarChanged both check for that.
    m_scrollbar = dynamic_cast<Controls::Scrollbar*>(m_layout.FindPart("history_scroll"));
    if (m_scrollbar)
        m_scrollbar->AddHandler(Controls::EventValueChanged,
                                Controls::MakeHandler(this, &HistoryScene::OnScrollbarChanged));

    // The rows, the text box and the fallback icon cell must exist before the first ScrollTo,
    // which fills the rows and copies the fallback into them.
    CreateEntryButtons();
    CreateTextBox();
    LoadIconUv();
    // Opens at the newest page. With kRowCount + 7 entries the window starts at 7; with fewer
    // entries than rows it starts at 0.
    ScrollTo(std::max(0, m_entryCount - kRowCount));
}

void HistoryScene::CreateEntryButtons() {
    using Handler = void (HistoryScene::*)(Controls::Control*);
    const std::pair<const char*, Handler> rowButtons[] = {
        {HistoryDataParts::kVoiceButton, &HistoryScene::OnVoiceButton},
        {HistoryDataParts::kReturnButton, &HistoryScene::OnReturnButton},
        {HistoryDataParts::kMonologueButton, &HistoryScene::OnMonologueButton},
    };
    for (int b = 0; b < kRowCount; ++b) {
        HistoryDataParts& row = m_rows[b];
        row.Initialize();
        // Row control names are history_item_ followed by the two-digit row index.
        row.m_name = Utility::AppendTwoDigits("history_item_", b);
        row.m_visible = 0;
        // Row b is shifted by the position of box b + 1, so row 0 sits on the first box. If that
        // box is missing, the row stays where its layout put it.
        if (const Objects::Object* box =
                m_layout.FindPart(Utility::FormatNameNumber("history_box", b + 1)))
            row.MoveBy(box->m_x, box->m_y);
        for (const auto& [name, handler] : rowButtons) {
            auto* button = dynamic_cast<Controls::Button*>(row.m_layout.FindPartContaining(name));
            if (!button) continue;
            // RowOf reads this two-digit suffix back to find the row when the button is clicked.
            button->m_name = Utility::AppendTwoDigits(button->m_name, b);
            button->m_mode = Controls::Button::kEnlargeMode;
            button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
        }
    }
}

void HistoryScene::CreateTextBox() {
    const auto* definition = Objects::TextBox::FindDefinition(Objects::HistoryTextBox::kDefinition);
    if (!definition) return;
    // Copies the definition's layout, slide flag and font into the monologue box. Without a
    // definition the box is left as it is.
    m_textBox.m_name = definition->type;
    m_textBox.m_slides = definition->isSlide;
    m_textBox.LoadLayout(definition->object, definition->iconFile);
    const Setting::SettingFont& font = definition->font;
    m_textBox.m_historyFontKey = Utility::FormatNameNumber(font.Name, font.size);
    m_textBox.m_historyColor = font.foreColor;
    m_textBox.m_historyShadowColor = font.shadowColor;
    m_textBox.m_historyOutlineColor = font.lineColor;
}

void HistoryScene::LoadIconUv() {
    int u = 0, v = 0;
    // The kOtherSpeaker row supplies the fallback icon cell. If the query fails or finds no row,
    // the fallback keeps its previous value.
    if (QueryIcon(Utility::Utf8ToString(kOtherSpeaker), u, v) && u != -1) {
        m_fallbackU = u;
        m_fallbackV = v;
    }
}

void HistoryScene::Finalize() {
    // Stops the last replayed voice so it does not keep playing after the screen closes.
    if (!m_lastVoice.empty())
        if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
            sounds->Stop(m_lastVoice);
    Scene::Finalize();
    for (HistoryDataParts& row : m_rows) row.Finalize();
    m_textBox.Finalize();
}

// ---- Frames ----------------------------------------------------------------------------------

void HistoryScene::Update() {
    m_layout.Update();
    // Each row checks its own visibility.
    for (HistoryDataParts& row : m_rows) row.Update();
    m_textBox.Update();
    m_objectManager.Update();
}

void HistoryScene::DrawScene(Platform::GpuDevice* device) {
    // The object manager draws first, then the camera is applied for the layout and rows. The
    // monologue box is drawn last, so it covers the rows.
    m_objectManager.Draw();
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    for (HistoryDataParts& row : m_rows) row.Draw();
    if (m_textBox.m_visible == 1) m_textBox.Draw();
}

// ---- Rows and scrolling ----------------------------------------------------------------------

void HistoryScene::Refresh() {
    std::vector<Scenario::HistoryEntry> entries;
    if (const auto* history = Scenario::HistoryManager::GetInstance())
        history->ReadPage(m_first, entries);
    for (HistoryDataParts& row : m_rows) row.m_visible = 0;
    const std::size_t shown = std::min<std::size_t>(entries.size(), kRowCount);
    for (std::size_t k = 0; k < shown; ++k) {
        HistoryDataParts& row = m_rows[k];
        // The absolute history index is kept on the row, so the return button can find its
        // snapshot.
        row.m_entryNumber = m_first + static_cast<int>(k);
        LoadRow(row, entries[k].voice, entries[k].name, entries[k].text);
        row.m_visible = 1;
    }
}

void HistoryScene::LoadRow(HistoryDataParts& row, const std::string& voice, const std::string& name,
                           const std::string& text) {
    const bool spoken =
        name != HistoryDataParts::kMonologueName && name != HistoryDataParts::kSceneBackName;
    // Monologue and jump-back rows skip the icon query. If the query fails for a spoken line, the
    // row's fields are left as they were.
    if (spoken && !QueryIcon(name, row.m_iconU, row.m_iconV)) return;
    row.m_fallbackU = m_fallbackU;
    row.m_fallbackV = m_fallbackV;
    row.m_voiceName = voice;
    row.m_speakerName = name;
    row.m_text = text;
    // All fields are set before ApplyEntryKind, which reads them.
    row.ApplyEntryKind();
}

int HistoryScene::GetLastFirst() const { return std::max(0, m_entryCount - kRowCount); }

void HistoryScene::ScrollTo(int first) {
    m_first = first;
    SetScrollPosition(m_first);
    Refresh();
}

void HistoryScene::SetScrollPosition(int first) {
    if (!m_scrollbar) return;
    // For example, range 20 and first 5 put the thumb at 0.25. When every entry fits, range is 0
    // or less and the ratio is 0.
    const int range = m_entryCount - kRowCount;
    m_scrollbar->SetRatio(range > 0 ? static_cast<double>(first) / range : 0.0);
}

// Moves back by a full page, stopping at 0.
void HistoryScene::OnPageUp(Controls::Control*) { ScrollTo(std::max(0, m_first - kRowCount)); }

void HistoryScene::OnLineUp(Controls::Control*) { ScrollTo(std::max(0, m_first - 1)); }

void HistoryScene::OnLineDown(Controls::Control*) {
    // Moves forward one line, stopping at GetLastFirst, the newest full page.
    ScrollTo(std::min(m_first + 1, GetLastFirst()));
}

void HistoryScene::OnPageDown(Controls::Control*) {
    ScrollTo(std::min(m_first + kRowCount, GetLastFirst()));
}

void HistoryScene::OnScrollbarChanged(Controls::Control*) {
    // Ignored unless the monologue window is fully hidden.
    if (!IsTextBoxHidden() || !m_scrollbar) return;
    // The ratio may leave 0..1 when the thumb's limits were given the wrong way round.
    const double first = m_scrollbar->GetRatio() * (m_entryCount - kRowCount);
    // For example, ratio 0.55 with range 10 gives 5.5, which is truncated to 5 and clamped into
    // 0..GetLastFirst. The thumb is not moved back, so it stays where the user left it.
    m_first = std::clamp(static_cast<int>(first), 0, GetLastFirst());
    Refresh();
}

// ---- Row buttons -----------------------------------------------------------------------------

void HistoryScene::OnVoiceButton(Controls::Control* sender) {
    const int row = RowOf(sender, HistoryDataParts::kVoiceButton);
    // Rows without a voice ignore the click.
    if (row < 0 || m_rows[row].m_voiceName.empty()) return;
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    // Only one backlog voice plays at a time; the previous one is stopped first.
    if (!m_lastVoice.empty()) sounds->Stop(m_lastVoice);
    const std::string& voice = m_rows[row].m_voiceName;
    if (sounds->Load(voice, kVoiceChannel, false, true)) sounds->Play(voice, false);
    // The name is remembered even when loading fails, so Finalize and the next click stop it by
    // name.
    m_lastVoice = voice;
}

void HistoryScene::OnMonologueButton(Controls::Control* sender) {
    const int row = RowOf(sender, HistoryDataParts::kMonologueButton);
    if (row < 0 || m_rows[row].m_text.empty()) return;
    // The row's text goes to the monologue window, which is then switched to its opening state.
    m_textBox.SetText(m_rows[row].m_text);
    m_textBox.ChangeState(Objects::TextBox::kOpening);
}

void HistoryScene::OnReturnButton(Controls::Control* sender) {
    const int row = RowOf(sender, HistoryDataParts::kReturnButton);
    if (row >= 0) ReturnToEntry(m_rows[row].m_entryNumber);
}

bool HistoryScene::ReturnToEntry(int entryNumber) {
    IO::SaveManager* saves = IO::SaveManager::GetInstance();
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    SceneManager* scenes = SceneManager::GetInstance();
    auto* play = dynamic_cast<ScenarioScene*>(m_returnScene);
    // Snapshots are stored per history index, offset by kFirstSnapshotId.
    const int id = Scenario::HistoryManager::kFirstSnapshotId + entryNumber;
    // m_returnScene must be the ScenarioScene that opened the backlog; otherwise nothing happens.
    if (!saves || !databases || !scenes || !play) return false;
    // The slot is checked in the history database before anything is cleared, so a missing
    // snapshot leaves sound and state untouched.
    if (saves->ValidateSlot(id, databases->m_history) != IO::SaveState::kPresent) {
        Debug::DebugManager::Log("backlog: no snapshot for entry " + std::to_string(entryNumber) +
                                 "\n");
        return false;
    }
    // All sounds are cleared before the load, so nothing from the later point of the story keeps
    // playing.
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) sounds->Clear();
    m_lastVoice.clear();
    if (!saves->Load(id, databases->m_history, *play)) {
        Debug::DebugManager::Log("backlog: snapshot " + std::to_string(id) + " did not load\n");
        return false;
    }
    // The target-affection variable is read after the load, so the current text box receives the
    // restored value.
    if (auto* box = dynamic_cast<Objects::QuenvaleTextBox*>(play->GetCurrentTextBox()))
        box->SetAffection(
            Variable::GetIntVariable(Utility::Utf8ToString(Scenario::SelectState::kTargetAffection),
                                     Variable::VariableManager::GetInstance()),
            0, 0);
    // The jump-back marker is added after the load, so its snapshot records the restored state.
    // Only then does the play scene replace the backlog.
    AddSceneBackEntry(*play);
    scenes->ReplaceScene(this, play);
    return true;
}

void HistoryScene::AddSceneBackEntry(ScenarioScene& play) {
    Scenario::HistoryManager* history = Scenario::HistoryManager::GetInstance();
    if (!history) return;
    // AddEntry returns the snapshot id of the new entry, negative when none was made. The marker
    // entry carries only the jump-back name.
    const int snapshotId = history->AddEntry("", "", HistoryDataParts::kSceneBackName, "", 0);
    if (snapshotId < 0) return;
    if (IO::SaveManager* saves = IO::SaveManager::GetInstance())
        saves->SaveHistory(snapshotId, play);
}

// ---- Input -----------------------------------------------------------------------------------
//
// The monologue window, while shown, takes the next left press or right release to close;
// while it opens or closes nothing reacts. Hidden, the pointer goes to the layout and rows.

void HistoryScene::ForwardToRows(void (HistoryDataParts::*call)(const Input::Point&),
                                 const Input::Point& position) {
    // Only visible rows receive pointer input, so the buttons of hidden rows never react.
    for (HistoryDataParts& row : m_rows)
        if (row.m_visible == 1) (row.*call)(position);
}

void HistoryScene::OnLeftButtonDown(const Input::Point& position) {
    // A press while the window is shown only closes it; the layout and rows never see that press.
    if (IsTextBoxShown()) {
        m_textBox.ChangeState(Objects::TextBox::kClosing);
        return;
    }
    // A press during opening or closing is dropped.
    if (!IsTextBoxHidden()) return;
    m_layout.OnLeftButtonDown(position);
    ForwardToRows(&HistoryDataParts::OnLeftButtonDown, position);
}

void HistoryScene::OnLeftButtonUp(const Input::Point& position) {
    if (!IsTextBoxHidden()) return;
    m_layout.OnLeftButtonUp(position);
    ForwardToRows(&HistoryDataParts::OnLeftButtonUp, position);
}

void HistoryScene::OnMouseMove(const Input::Point& position) {
    if (!IsTextBoxHidden()) return;
    m_layout.OnMouseMove(position);
    ForwardToRows(&HistoryDataParts::OnMouseMove, position);
}

// A right release closes the window if it is shown, or goes to the scene's own handling if it is
// hidden. During a transition nothing happens.
void HistoryScene::OnRightButtonUp(const Input::Point& position) {
    if (IsTextBoxShown())
        m_textBox.ChangeState(Objects::TextBox::kClosing);
    else if (IsTextBoxHidden())
        Scene::OnRightButtonUp(position);
}

void HistoryScene::OnWheel(int delta) {
    if (!IsTextBoxHidden()) return;
    // A positive delta scrolls one line toward earlier entries and a negative one toward later
    // entries; zero does nothing.
    if (delta > 0)
        OnLineUp(nullptr);
    else if (delta < 0)
        OnLineDown(nullptr);
}

}  // namespace Scenes

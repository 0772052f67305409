/*
 * Shows the glossary. Kana group buttons choose a group, whose words are read from the game
 * database's tips table into m_words. A fixed set of WordItem rows, tipsWordsCount of them, shows
 * a window onto that list starting at m_first. The scrollbar, the arrow buttons and the wheel all
 * end in ScrollTo followed by UpdateSelection, which keeps the highlight on the word at m_selected
 * as it moves among the rows. Clicking a row whose unlock variable is above 0 fills the title and
 * explanation boxes and sets that variable to 2. A row's new mark shows only while its variable is
 * exactly 1.
 */
#include "scenes/game/WordScene.h"

#include <algorithm>

#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "objects/TextLetter.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/ExtrasRoom.h"
#include "setting/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {
namespace {

// Makes the scene constructible by its class name through the scene registry.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(WordScene::kClassName, [] { return std::make_unique<WordScene>(); });

constexpr const char* kKanaButton = "word_";
constexpr const char* kRowName = "wordItem";
constexpr const char* kScrollbar = "word_scroll";
constexpr const char* kScrollUp = "word_up";
constexpr const char* kScrollDown = "word_down";
// Both queries bind the 0-based group index as kanatype. LoadWords reads the word query's columns
// by position, 1 to 6, so it depends on the order of the tips table's columns.
constexpr const char* kCountQuery = "select count(*) from tips where kanatype = ?";
constexpr const char* kWordQuery = "select * from tips where kanatype = ? order by kana";
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

const Setting::SpecialSetting& Special() {
    return Setting::SettingManager::GetInstance()->m_specialSetting;
}

// LoadWords' rows show their new mark at 1, a row click does nothing at 0 or below, and the click
// itself stores 2.
int UnlockState(const std::string& variableName) {
    return Variable::GetIntVariable(variableName, Variable::SystemVariableManager::GetInstance());
}

// Null when there is no DataBaseManager; callers treat null like a query that cannot be read.
std::unique_ptr<SQLite::PreparedStatement> PrepareGameQuery(const char* sql) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    return databases ? databases->m_gameData.Prepare(sql) : nullptr;
}

}  // namespace

// ---- Life cycle ------------------------------------------------------------------------------

void WordScene::Initialize() {
    SetDefaultView();
    const int rowCount = static_cast<int>(Special().tipsWordsCount);
    // The rows are created before the layout loads, but each is placed on its layout box further
    // down.
    for (int i = 0; i < rowCount; ++i) m_rows.push_back(std::make_unique<Controls::WordItem>());
    Objects::LayoutLoader().Load(kLayout, m_layout);
    m_layout.m_visible = 1;
    m_layout.m_opacity = 255;
    BindSystemButtons();
    CreateKanaButtons();
    if (Controls::Scrollbar* bar = FindScrollbar())
        bar->AddHandler(Controls::EventValueChanged,
                        Controls::MakeHandler(this, &WordScene::OnScrollbarChanged));
    for (int i = 1; i <= rowCount; ++i) {
        Controls::WordItem& row = *m_rows[i - 1];
        row.Initialize();
        row.m_visible = 0;
        const Objects::Object* box = m_layout.FindPart(Utility::AppendTwoDigits("word_box", i));
        // A row without a matching box keeps its default position, gets no name and no click
        // handler, so OnWordButton never hears from it.
        if (!box) continue;
        row.m_x = box->m_x;
        row.m_y = box->m_y;
        row.m_name = Utility::AppendTwoDigits(kRowName, i);
        row.AddHandler(Controls::EventClick, Controls::MakeHandler(this, &WordScene::OnWordButton));
    }
    const std::pair<Objects::Text*, const char*> texts[] = {{&m_title, "word_textbox_title"},
                                                            {&m_explanation, "word_textbox_exp"}};
    for (const auto& [text, name] : texts) {
        if (const Objects::Object* place = m_layout.FindPart(name)) {
            text->m_x = place->m_x;
            text->m_y = place->m_y;
        }
        text->m_visible = 1;
    }
    // Opens the first group as if its button had been pressed. If that button is missing, the cast
    // yields null and OnKanaButton returns without loading a list.
    OnKanaButton(dynamic_cast<Controls::Control*>(
        m_layout.FindPart(Utility::AppendTwoDigits(kKanaButton, 1))));
    m_selected = -1;
}

// Hides the button of each group that has no words and slides the buttons after it left to close
// the gap. With a spacing of 60 and groups 0 and 2 empty, button 1 is hidden, button 2 moves 60
// into its place, button 3 is hidden, and button 4 moves 120.
void WordScene::CreateKanaButtons() {
    const auto findButton = [this](const std::string& name) {
        return dynamic_cast<Controls::Button*>(m_layout.FindPart(name));
    };
    using Handler = void (WordScene::*)(Controls::Control*);
    const auto bind = [this](Controls::Button* button, Handler handler) {
        if (!button) return;
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
    };
    bind(findButton(kScrollUp), &WordScene::OnScrollUp);
    bind(findButton(kScrollDown), &WordScene::OnScrollDown);

    const Controls::Button* first = findButton(Utility::AppendTwoDigits(kKanaButton, 1));
    const Controls::Button* second = findButton(Utility::AppendTwoDigits(kKanaButton, 2));
    // The spacing is button 2's x minus button 1's; without both buttons it is 0 and nothing
    // closes up.
    const int spacing = first && second ? Objects::TruncateToInt(second->m_x - first->m_x) : 0;
    // One prepared statement is reset and rebound for each group.
    const auto count = PrepareGameQuery(kCountQuery);
    int shift = 0;
    for (int group = 0; group < GroupCount(); ++group) {
        Controls::Button* button = findButton(Utility::AppendTwoDigits(kKanaButton, group + 1));
        if (!button) continue;
        bind(button, &WordScene::OnKanaButton);
        // A count that cannot be read keeps the button.
        if (count && count->Reset() && count->BindInt(1, group) && count->Step() &&
            count->ColumnInt(0) == 0) {
            button->m_visible = 0;
            shift += spacing;
        }
        // Positions are truncated to whole pixels even when there is no shift.
        button->m_x = static_cast<float>(Objects::TruncateToInt(button->m_x) - shift);
        button->m_y = static_cast<float>(Objects::TruncateToInt(button->m_y));
    }
}

void WordScene::Finalize() {
    Scene::Finalize();
    for (auto& row : m_rows) row->Finalize();
    m_rows.clear();
    m_words.clear();
}

// ---- Frames ----------------------------------------------------------------------------------

void WordScene::Update() {
    Scene::Update();
    m_title.Update();
    m_explanation.Update();
}

void WordScene::DrawScene(Platform::GpuDevice* device) {
    Scene::DrawScene(device);
    m_objectManager.Draw();
    // The rows are drawn over the object manager and under the two text boxes.
    for (auto& row : m_rows) row->Draw();
    m_title.Draw();
    m_explanation.Draw();
}

// ---- Input -----------------------------------------------------------------------------------

void WordScene::OnLeftButtonUp(const Input::Point& position) {
    m_layout.OnLeftButtonUp(position);
    for (auto& row : m_rows) row->OnLeftButtonUp(position);
}

void WordScene::OnMouseMove(const Input::Point& position) {
    m_layout.OnMouseMove(position);
    for (auto& row : m_rows) row->OnMouseMove(position);
}

// A negative delta scrolls down one row and a positive one up. Without a scrollbar part the wheel
// does nothing.
void WordScene::OnWheel(int delta) {
    if (!FindScrollbar() || delta == 0) return;
    if (delta < 0)
        OnScrollDown(nullptr);
    else
        OnScrollUp(nullptr);
}

// ---- Groups and the list ---------------------------------------------------------------------

int WordScene::GroupCount() const { return static_cast<int>(Special().tipsPageCount); }

Controls::Scrollbar* WordScene::FindScrollbar() const {
    return dynamic_cast<Controls::Scrollbar*>(m_layout.FindPart(kScrollbar));
}

void WordScene::OnKanaButton(Controls::Control* sender) {
    // The group number comes from the sender's name after "word_", and group index = number - 1.
    const int number = sender ? Utility::ReadNameNumber(sender->m_name, kKanaButton) : -1;
    if (m_rows.empty() || number < 1) return;
    for (int n = 1; n <= GroupCount(); ++n) {
        auto* button = dynamic_cast<Controls::Button*>(
            m_layout.FindPart(Utility::AppendTwoDigits(kKanaButton, n)));
        if (!button) continue;
        // A button that was held is put back to StateNormal; then only the pressed group's button
        // is marked held.
        if (button->m_held == 1) button->m_state = Controls::Button::StateNormal;
        button->m_held = n == number ? 1 : 0;
    }
    LoadWords(number - 1);
}

void WordScene::LoadWords(int group) {
    // A group out of range leaves the current list untouched.
    if (m_rows.empty() || group < 0 || group >= GroupCount()) return;
    m_words.clear();
    const auto query = PrepareGameQuery(kWordQuery);
    if (query && query->BindInt(1, group)) {
        while (query->Step()) {
            Entry& word = m_words.emplace_back();
            word.kanatype = query->ColumnInt(1);
            query->ColumnText(2, word.kana);
            query->ColumnText(3, word.word);
            query->ColumnText(4, word.explanation);
            query->ColumnText(5, word.variableName);
            query->ColumnText(6, word.secondExplanation);
            word.shownWord = word.word;
        }
    } else {
        // On a failed query the list stays empty, so all rows remain hidden and no scrolling parts
        // show.
        Debug::DebugManager::Log("tips cannot be read for group " + std::to_string(group) + "\n");
    }
    // Rows left from another group would show words that are not in this one.
    for (auto& row : m_rows) row->m_visible = 0;
    if (!m_words.empty()) ScrollTo(0);
    m_title.Clear();
    m_explanation.Clear();
    for (auto& row : m_rows) row->m_selected = 0;
    // The scrolling parts show only when there are more words than rows: 12 words with 8 rows
    // shows them, 8 words hides them.
    const bool scrolls = m_words.size() > m_rows.size();
    for (const char* name : {kScrollbar, kScrollUp, kScrollDown})
        if (Objects::Object* part = m_layout.FindPart(name)) part->m_visible = scrolls ? 1 : 0;
    // The bar goes back to the top, matching ScrollTo(0).
    if (Controls::Scrollbar* bar = FindScrollbar()) bar->SetRatio(0);
    m_selected = -1;
    UpdateSelection();
}

// Fills row j with word first + j. With 10 words, 8 rows and first 5, rows 0 to 4 show words 5 to
// 9, and rows 5 to 7 are emptied and hidden. A first outside the list changes nothing, m_first
// included.
void WordScene::ScrollTo(int first) {
    const int count = static_cast<int>(m_words.size());
    if (first < 0 || first >= count) return;
    for (std::size_t j = 0; j < m_rows.size(); ++j) {
        Controls::WordItem& row = *m_rows[j];
        const int index = first + static_cast<int>(j);
        if (index >= count) {
            row.m_wordName.clear();
            row.SetWord("");
            row.m_visible = 0;
            continue;
        }
        const Entry& word = m_words[static_cast<std::size_t>(index)];
        row.m_wordName = word.variableName;
        row.SetWord(word.shownWord);
        row.m_visible = 1;
        ShowMark(row.m_newMark, UnlockState(word.variableName) == 1);
    }
    m_first = first;
}

void WordScene::UpdateSelection() {
    for (auto& row : m_rows) row->m_selected = 0;
    // m_selected indexes m_words, so the highlighted row is m_selected - m_first: word 6 with
    // first 3 lights row 3. A word scrolled out of view lights no row, and the lit row's new mark
    // is hidden.
    const int shown = m_selected - m_first;
    if (m_selected < 0 || shown < 0 || shown >= static_cast<int>(m_rows.size())) return;
    Controls::WordItem& row = *m_rows[static_cast<std::size_t>(shown)];
    row.m_selected = 1;
    ShowMark(row.m_newMark, false);
}

// The largest useful m_first: 12 words in 8 rows gives 4, and fewer words than rows gives 0.
int WordScene::GetLastFirst() const {
    return std::max(0, static_cast<int>(m_words.size()) - static_cast<int>(m_rows.size()));
}

void WordScene::OnScrollbarChanged(Controls::Control* sender) {
    const auto* bar = dynamic_cast<const Controls::Scrollbar*>(sender);
    if (!bar) return;
    // A bar whose limits were given the wrong way round reads outside 0..1.
    ScrollTo(
        std::clamp(static_cast<int>(bar->GetRatio() * GetLastFirst() + 0.5), 0, GetLastFirst()));
    UpdateSelection();
}

void WordScene::MoveTo(int first) {
    // Rejects a first outside 0..GetLastFirst() or equal to the current one, so the arrows stop at
    // either end. Otherwise the bar is set to first / last (3 of 4 gives 0.75) so that it follows.
    if (first < 0 || first > GetLastFirst() || first == m_first) return;
    if (Controls::Scrollbar* bar = FindScrollbar())
        bar->SetRatio(static_cast<double>(first) / GetLastFirst());
    ScrollTo(first);
    UpdateSelection();
}

void WordScene::OnScrollUp(Controls::Control*) { MoveTo(m_first - 1); }

void WordScene::OnScrollDown(Controls::Control*) { MoveTo(m_first + 1); }

// ---- Choosing a word -------------------------------------------------------------------------

void WordScene::OnWordButton(Controls::Control* sender) {
    const int number = sender ? Utility::ReadNameNumber(sender->m_name, kRowName) : -1;
    const int index = m_first + number - 1;
    if (number < 1 || index >= static_cast<int>(m_words.size())) return;
    const Entry& word = m_words[static_cast<std::size_t>(index)];
    const Setting::SettingFont& font =
        Setting::SettingManager::GetInstance()->m_systemSetting.defaultFont;
    const std::string fontKey = Utility::AppendTwoDigits(font.Name, font.size);
    m_title.Clear();
    m_explanation.Clear();
    if (UnlockState(word.variableName) <= 0) return;
    m_title.SetStyledText(word.word, fontKey, kBlack, 1, 1, kWhite, 0, 0);
    // The second explanation is shown in place of the first whenever it is not empty.
    m_explanation.SetStyledText(
        word.secondExplanation.empty() ? word.explanation : word.secondExplanation, fontKey, kBlack,
        1, 1, kWhite, 0, 0);
    PlaySelectSound();
    m_selected = index;
    UpdateSelection();
    // Storing 2 records the word as read, so its new mark stays hidden from then on.
    if (auto* system = Variable::SystemVariableManager::GetInstance())
        system->SetInt(word.variableName, 2);
}

}  // namespace Scenes

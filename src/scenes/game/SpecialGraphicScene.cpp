/*
 * The extras gallery: Initialize records whether the whole collection has been seen, loads the
 * layout, moves its caption into a front layer, counts the pages in special_eventgraphic and binds
 * the page, previous and next buttons before showing page 0. ShowPage rebuilds m_items from one
 * query of ten rows, with the two movie items placed first on page 0, and holds the matching page
 * button. A click on an item reaches OnItem, which pushes either a MovieScene or the picture
 * viewer over the gallery; Resume restarts the top music only after a movie. Update, drawing and
 * mouse input go to the layout first, then to each item by index.
 */
#include "scenes/game/SpecialGraphicScene.h"

#include "audio/BgmManager.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "scenes/EventGraphicTables.h"
#include "scenes/MovieScene.h"
#include "scenes/SaveLoadScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/SpecialEventGraphicViewScene.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {
namespace {

// The registration runs while statics are initialized; the flag only exists so that the call
// happens.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(SpecialGraphicScene::kClassName, SpecialGraphicScene::Create);

// Page p's button is named with this format, and OnPageButton reads the number back with the same
// format, so the two must stay in step.
constexpr const char* kPageButtonFormat = "sp_gallery_%02d";
constexpr const char* kAllSeenVariable = "all02";
// Entry m goes to the placeholder "sp_gallery_movie" numbered m + 1 on page 0.
constexpr const char* kMovieEvents[] = {"QV_OP", "QV_ED"};
constexpr int kSelectChannel = 1;

// The page buttons' hit polygons, in screen pixels.
constexpr Input::Point kPagePolygons[SpecialGraphicScene::kMaxPages][4] = {
    {{943, 124}, {1014, 141}, {1005, 176}, {934, 158}},
    {{933, 164}, {1003, 181}, {994, 216}, {925, 199}},
    {{923, 204}, {993, 221}, {984, 256}, {915, 239}},
    {{913, 244}, {983, 261}, {974, 296}, {905, 278}},
    {{903, 284}, {973, 301}, {964, 336}, {895, 319}},
    {{893, 325}, {963, 341}, {954, 376}, {885, 358}},
};

// Null when there is no database manager or no statement comes back; every caller checks for null
// before stepping.
std::unique_ptr<SQLite::PreparedStatement> Prepare(const char* sql) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    return databases ? databases->m_gameData.Prepare(sql) : nullptr;
}

// Null both when the layout has no part of that name and when the part is not a Button.
Controls::Button* FindButton(const Objects::LayoutObject& layout, const std::string& name) {
    return dynamic_cast<Controls::Button*>(layout.FindPart(name));
}

// The select channel is stopped before the sound is loaded on it, so a new click replaces a sound
// still playing there.
void PlaySelectSound() {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (!sounds || !settings) return;
    const std::string& name = settings->m_specialSetting.selectSe;
    sounds->StopChannel(kSelectChannel);
    sounds->Load(name, kSelectChannel, false, true);
    sounds->Play(name, false);
}

}  // namespace

std::unique_ptr<Scene> SpecialGraphicScene::Create() {
    return std::make_unique<SpecialGraphicScene>();
}

// ---- Life cycle ------------------------------------------------------------------------------

void SpecialGraphicScene::Initialize() {
    SetDefaultView();
    // This runs before the layout is loaded; once the variable is at least 1 it returns without
    // scanning the pictures again.
    CheckAllUnlocked();
    LoadShownLayout(kLayoutName);
    // The caption is taken out of the layout and put into the object manager's front layer,
    // because DrawScene draws the layout, then the items, then the layers, which keeps the caption
    // above the thumbnails.
    if (Objects::Object* caption = m_layout.FindPart(kCaptionPart)) {
        std::unique_ptr<Objects::Object> taken = m_layout.TakePart(caption);
        taken->m_opacity = 255;
        // On success the object manager holds the part, so the unique_ptr lets go of it; on
        // failure the part is finalized and then deleted with the unique_ptr.
        if (m_objectManager.AddObject(taken.get(), kFrontLayer))
            (void)taken.release();
        else
            taken->Finalize();
    }
    // The count has to come first, because CreateButtons binds only the buttons up to m_pageCount
    // and ShowPage rejects any page past it.
    CountPages();
    BindSystemButtons();
    CreateButtons();
    ShowPage(0);
}

void SpecialGraphicScene::Finalize() {
    // The items belong to the scene rather than to the layout, so they are finalized separately,
    // after the base Finalize.
    Scene::Finalize();
    ClearItems();
}

void SpecialGraphicScene::CheckAllUnlocked() {
    Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    if (!system || Variable::GetIntVariable(kAllSeenVariable, system) >= 1) return;
    if (EventGraphicTables::IsEveryGalleryPictureSeen()) system->SetInt(kAllSeenVariable, 1);
}

void SpecialGraphicScene::CountPages() {
    m_pageCount = 0;
    // SQLite's integer division gives pages of ten: 25 rows give 24 / 10 = 2, so 3 pages; 10 rows
    // give 9 / 10 = 0, so 1 page. An empty table gives -1 / 10 = 0, so 1 page as well. When the
    // query fails, m_pageCount stays 0 and no page can be shown.
    const auto query = Prepare("select (count(*)-1) / 10 from special_eventgraphic");
    if (!query || !query->Step()) return;
    m_pageCount = query->ColumnInt(0) + 1;
    // Past kMaxPages there is no kPagePolygons row to use: 70 rows give 7 pages, which are logged
    // and cut to 6.
    if (m_pageCount <= kMaxPages) return;
    Debug::DebugManager::Log("SpecialGraphicScene: " + std::to_string(m_pageCount) +
                             " pages of pictures; only the first " + std::to_string(kMaxPages) +
                             " are shown\n");
    m_pageCount = kMaxPages;
}

void SpecialGraphicScene::CreateButtons() {
    // Button numbers are 1-based, so page button p takes polygon row p - 1; buttons missing from
    // the layout are skipped.
    for (int p = 1; p <= m_pageCount; ++p) {
        Controls::Button* button = FindButton(m_layout, FormatSaveName(kPageButtonFormat, p));
        if (!button) continue;
        button->m_hitRegion = std::make_unique<Controls::PolygonRegion>(kPagePolygons[p - 1], 4);
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick,
                           Controls::MakeHandler(this, &SpecialGraphicScene::OnPageButton));
    }
    // Binds the previous and next buttons if the layout has them, each with the enlarge mode and a
    // click handler.
    const auto bind = [this](const char* name,
                             void (SpecialGraphicScene::*handler)(Controls::Control*)) {
        if (Controls::Button* button = FindButton(m_layout, name)) {
            button->m_mode = Controls::Button::kEnlargeMode;
            button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
        }
    };
    bind(kPreviousButton, &SpecialGraphicScene::OnPreviousPage);
    bind(kNextButton, &SpecialGraphicScene::OnNextPage);
}

// ---- Pages -----------------------------------------------------------------------------------

void SpecialGraphicScene::ShowPage(int page) {
    // Also rejects every page while m_pageCount is 0.
    if (page < 0 || page >= m_pageCount) return;
    // The two parameters are LIMIT's offset and count: page 2 reads 10 rows from offset 20. The
    // brackets quote the column name order, which is a SQL keyword.
    const auto rows = Prepare("select * from special_eventgraphic order by [order] limit ?, ?");
    if (!rows || !rows->BindInt(1, page * kItemsPerPage) || !rows->BindInt(2, kItemsPerPage))
        return;
    // The old items are cleared only once the query is ready, so a failed query or bind leaves the
    // current page as it was.
    ClearItems();
    // Page 0 gets the two movie items first, with movie flag 1 and the numbers 0 and 1.
    if (page == 0)
        for (int m = 0; m < 2; ++m)
            AddItem(FormatSaveName("sp_gallery_movie%02d", m + 1), 1, kMovieEvents[m], m);
    // k numbers the placeholders item01 to item10, and the item's number is page * 10 + k: the
    // third row of page 1 gets 13. Column 0 is the event name and column 1 becomes the movie flag;
    // a row with no placeholder is dropped because AddItem returns false.
    for (int k = 1; rows->Step(); ++k) {
        std::string eventName;
        rows->ColumnText(0, eventName);
        AddItem(FormatSaveName("sp_gallery_item%02d", k), rows->ColumnInt(1), eventName,
                page * kItemsPerPage + k);
    }
    // Only the button of the page shown is held. A button that was held for another page is also
    // put back to its normal state before its hold is cleared.
    for (int p = 1; p <= m_pageCount; ++p) {
        Controls::Button* button = FindButton(m_layout, FormatSaveName(kPageButtonFormat, p));
        if (!button) continue;
        if (button->m_held == 1 && p != page + 1) button->m_state = Controls::Button::StateNormal;
        button->m_held = p == page + 1 ? 1 : 0;
    }
    // Set only at the end, so each early return keeps the old page number.
    m_page = page;
}

bool SpecialGraphicScene::AddItem(const std::string& placeholder, int movie,
                                  const std::string& eventName, int number) {
    // The placeholder stays in the layout and only lends its position; the item itself lives in
    // m_items.
    const Objects::Object* place = m_layout.FindPart(placeholder);
    if (!place) return false;
    auto item = std::make_unique<EventGraphicItem>();
    item->Setup(movie, eventName, number);
    item->m_x = place->m_x;
    item->m_y = place->m_y;
    item->AddHandler(Controls::EventClick,
                     Controls::MakeHandler(this, &SpecialGraphicScene::OnItem));
    m_items.push_back(std::move(item));
    return true;
}

void SpecialGraphicScene::ClearItems() {
    // Each item is finalized before the vector destroys it.
    for (auto& item : m_items) item->Finalize();
    m_items.clear();
}

void SpecialGraphicScene::OnPageButton(Controls::Control* sender) {
    // A null sender gives -1 and is ignored, as is any negative number; clicking the page already
    // shown does nothing.
    const int number = sender ? ParseSaveName(sender->m_name, kPageButtonFormat) : -1;
    if (number < 0 || number == m_page + 1) return;
    ShowPage(number - 1);
}

// ShowPage's range check turns this into a no-op on the first page, and the next-page handler into
// one on the last.
void SpecialGraphicScene::OnPreviousPage(Controls::Control*) { ShowPage(m_page - 1); }

void SpecialGraphicScene::OnNextPage(Controls::Control*) { ShowPage(m_page + 1); }

// ---- Items -----------------------------------------------------------------------------------

void SpecialGraphicScene::OnItem(Controls::Control* sender) {
    auto* item = dynamic_cast<EventGraphicItem*>(sender);
    SceneManager* scenes = SceneManager::GetInstance();
    if (!item || !scenes) return;
    // The sound plays only once an item and the scene manager have been found, even if no scene
    // gets created afterwards.
    PlaySelectSound();
    Scene* next = nullptr;
    // A nonzero movie flag opens a MovieScene that plays the item's event name. Otherwise the
    // viewer is opened on that event before the push, since its Initialize does nothing.
    if (item->m_movie != 0) {
        next = scenes->CreateScene(MovieScene::kClassName);
        if (auto* movie = dynamic_cast<MovieScene*>(next))
            movie->m_movieName = item->GetEventName();
    } else {
        next = scenes->CreateScene(SpecialEventGraphicViewScene::kClassName);
        if (auto* viewer = dynamic_cast<SpecialEventGraphicViewScene*>(next))
            viewer->Open(item->GetEventName());
    }
    // When no scene was created, nothing is pushed and m_movieShown keeps its old value.
    if (!next) return;
    // Set before the push so that Resume can tell, on the way back, whether a movie was shown.
    m_movieShown = item->m_movie != 0;
    scenes->PushScene(next, this);
}

void SpecialGraphicScene::Resume() {
    // Coming back from the viewer leaves the music untouched.
    if (!m_movieShown) return;
    m_movieShown = false;
    if (Audio::BgmManager* music = Audio::BgmManager::GetInstance()) music->PlayTop();
}

// ---- Frame and input -------------------------------------------------------------------------

template <typename Call>
void SpecialGraphicScene::ForEachItem(Call call) {
    // By index: a page change from a handler replaces the items.
    for (std::size_t i = 0; i < m_items.size(); ++i) call(*m_items[i]);
}

void SpecialGraphicScene::Update() {
    m_layout.Update();
    ForEachItem([](EventGraphicItem& item) { item.Update(); });
}

void SpecialGraphicScene::DrawScene(Platform::GpuDevice* device) {
    // Layout, then items, then the object manager's layers, which hold the caption.
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    ForEachItem([](EventGraphicItem& item) { item.Draw(); });
    m_objectManager.Draw();
}

void SpecialGraphicScene::OnLeftButtonUp(const Input::Point& position) {
    // The layout gets the click before the items, and the items are reached by index because a
    // page button's handler can replace them.
    m_layout.OnLeftButtonUp(position);
    ForEachItem([&](EventGraphicItem& item) { item.OnLeftButtonUp(position); });
}

void SpecialGraphicScene::OnMouseMove(const Input::Point& position) {
    m_layout.OnMouseMove(position);
    ForEachItem([&](EventGraphicItem& item) { item.OnMouseMove(position); });
}

}  // namespace Scenes

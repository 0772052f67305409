/*
 * Runs the ten-page save and load screen and holds the helpers it shares with the quick-load
 * screen: save names, questions, failure notices and LoadSavedGame. Initialize binds the slots and
 * the page buttons, and ShowPage fills the slots from the save database. A slot click goes to
 * ConfirmSave or ConfirmLoad; a used slot is asked about in a dialog named after its id, and
 * OnDialogResult turns a yes into SaveGame or LoadSavedGame. Each operation first calls
 * ForgetSaveDataBusy, so TellFailure's busy check covers only that operation. A successful save
 * sets m_refreshPending, and the next Update shows the page again.
 */
#include "scenes/SaveLoadScene.h"

#include <cstdio>

#include "audio/BgmManager.h"
#include "controls/RegionButton.h"
#include "debug/DebugManager.h"
#include "drawing/TextureBoardManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/SaveManager.h"
#include "objects/BoardObject.h"
#include "objects/QuenvaleTextBox.h"
#include "objects/RegionButtonReplacement.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"
#include "variable/VariableCollector.h"
#include "variable/VariableManager.h"

namespace Scenes {
namespace {

// Registers a factory under the class name, so the scene can be created from that name.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(SaveLoadScene::kClassName, [] { return std::make_unique<SaveLoadScene>(); });

// The class that LoadSavedGame creates when the screen was not opened over a play scene.
constexpr const char* kPlaySceneClass = "QuenvaleScenarioScene";

// The page buttons' hit polygons, in screen pixels.
constexpr Input::Point kPagePolygons[SaveLoadScene::kPageCount][4] = {
    {{961, 129}, {1023, 130}, {1023, 161}, {960, 159}},
    {{960, 164}, {1022, 165}, {1021, 196}, {960, 194}},
    {{958, 200}, {1021, 201}, {1019, 231}, {958, 230}},
    {{987, 235}, {1019, 236}, {1018, 267}, {957, 265}},
    {{956, 270}, {1018, 271}, {1016, 302}, {956, 300}},
    {{954, 306}, {1017, 307}, {1015, 337}, {954, 336}},
    {{952, 342}, {1015, 343}, {1013, 373}, {953, 371}},
    {{951, 378}, {1014, 379}, {1013, 409}, {952, 407}},
    {{951, 414}, {1013, 415}, {1012, 445}, {951, 444}},
    {{949, 450}, {1011, 451}, {1010, 482}, {949, 480}},
};

// Null when the part is missing or is not a Button.
Controls::Button* FindButton(Objects::LayoutObject& layout, const std::string& name) {
    return dynamic_cast<Controls::Button*>(layout.FindPart(name));
}

// The busy flag is dropped before the check, and a missing manager counts as kError, never as
// kEmpty.
IO::SaveState CheckSave(int id) {
    ForgetSaveDataBusy();
    IO::SaveManager* saves = IO::SaveManager::GetInstance();
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    return saves && databases ? saves->ValidateSlot(id, databases->m_saveData)
                              : IO::SaveState::kError;
}

using Messages = Setting::DialogueSetting::Messages;

// A notice's dialog id and a pointer to the member of Messages that holds its text.
struct Failure {
    const char* id;
    const std::string Messages::*text;
};

// The busy text when the save database was found locked by another program since the
// operation began, the usual one otherwise.
void TellFailure(const Failure& failed, const Failure& busy) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    // Falls back to the usual text when there is no database manager.
    const Failure& told = databases && databases->m_saveData.TakeBusy() ? busy : failed;
    SceneManager* scenes = SceneManager::GetInstance();
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // Without the scene or setting manager, no notice is shown.
    if (scenes && settings)
        scenes->ShowNotice(told.id, settings->m_dialogueSetting.messages.*told.text);
}

}  // namespace

// snprintf cuts results longer than 31 characters. For example, ("%03d", 7) gives "007" and
// ("save_load_%02d", 4) gives "save_load_04".
std::string FormatSaveName(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// sscanf must match the literal prefix and convert one number. ("save_load_07", "save_load_%02d")
// gives 7, while ("Title", "%03d") or ("LoadFailed", "%03d") gives -1.
int ParseSaveName(const std::string& name, const char* format) {
    int value = -1;
    return std::sscanf(name.c_str(), format, &value) == 1 ? value : -1;
}

void ForgetSaveDataBusy() {
    // The flag is taken and thrown away, so a lock met by an earlier operation is not reported
    // later.
    if (IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance())
        databases->m_saveData.TakeBusy();
}

void TellSaveFailed(bool overwriting) {
    const IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    // Without a save database there is no earlier save that stays as it was.
    const bool stored = databases && databases->m_saveData.IsOpen();
    // With no open database, the notice says that there is no save data. Otherwise it says that
    // the earlier save stays when overwriting, and uses the empty-slot text when not.
    const std::string Messages::*failed = !stored       ? &Messages::saveFailedNoSaveData
                                          : overwriting ? &Messages::saveFailed
                                                        : &Messages::saveFailedEmptySlot;
    TellFailure({"SaveFailed", failed},
                {"SaveBusy", overwriting ? &Messages::saveBusy : &Messages::saveBusyEmptySlot});
}

void TellLoadFailed() {
    TellFailure({"LoadFailed", &Messages::loadFailed}, {"LoadBusy", &Messages::loadBusy});
}

// The dialog id is "%03d" of the id, for example 5 gives "005" and 123 gives "123". The
// OnDialogResult methods parse that id back to find the slot.
void AskAboutSave(int id, const std::string Setting::DialogueSetting::Messages::*text) {
    SceneManager* scenes = SceneManager::GetInstance();
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (scenes && settings)
        scenes->ShowDialog(FormatSaveName("%03d", id), settings->m_dialogueSetting.messages.*text);
}

SaveLoadScene::SaveLoadScene() {
    // Each of the kSlotsPerPage slots is made once and lives as long as the scene.
    for (auto& slot : m_slots) slot = std::make_unique<PlayDataParts>();
}

SaveLoadScene::~SaveLoadScene() = default;

// ---- Life cycle ------------------------------------------------------------------------------

void SaveLoadScene::Initialize() {
    // The layout is loaded before the steps that look up its parts, and the slots are bound before
    // ShowPage fills them.
    SetDefaultView();
    LoadShownLayout(kLayoutName);
    SetBackground();
    BindSystemButtons();
    BindSlots();
    CreatePageButtons();
    ShowPage(StartPage());
    // The page has just been shown, so no refresh is left pending.
    m_refreshPending = 0;
}

void SaveLoadScene::SetBackground() {
    // Only load mode changes the background. The part "save_bg" gets a board of the load image,
    // sized to the part's board; if any step fails, the layout's own image stays.
    if (m_mode == kSaveMode) return;
    auto* part = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart("save_bg"));
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    if (!part || !boards || !files) return;
    Objects::BoardPtr board(
        boards->CreateBoardWithImage(part->m_board.width, part->m_board.height,
                                     files->GetPath(IO::FileManager::Texture) + kLoadBackground));
    if (board) part->m_quad = std::move(board);
}

void SaveLoadScene::BindSlots() {
    // Slot i is placed at "save_box{i+1}_pos", keeping its own position when that part is missing.
    // It is named "save_load_item_{i, two digits}" for OnSlotButton and told whether the screen is
    // in load mode.
    for (int i = 0; i < kSlotsPerPage; ++i) {
        PlayDataParts& slot = *m_slots[static_cast<std::size_t>(i)];
        slot.Initialize();
        if (const Objects::Object* place =
                m_layout.FindPart(FormatSaveName("save_box%d_pos", i + 1))) {
            slot.m_x = place->m_x;
            slot.m_y = place->m_y;
        }
        slot.m_name = FormatSaveName("save_load_item_%02d", i);
        slot.m_loadMode = m_mode != kSaveMode ? 1 : 0;
        slot.AddHandler(Controls::EventClick,
                        Controls::MakeHandler(this, &SaveLoadScene::OnSlotButton));
    }
}

void SaveLoadScene::CreatePageButtons() {
    // Each page part "save_load_01" to "save_load_10" is replaced by a region button with the
    // four-corner polygon at index k - 1. A part that cannot be replaced is skipped.
    for (int k = 1; k <= kPageCount; ++k) {
        Controls::Button* button = Utility::ReplaceWithRegionButton(
            m_layout, FormatSaveName("save_load_%02d", k), kPagePolygons[k - 1], 4);
        if (!button) continue;
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick,
                           Controls::MakeHandler(this, &SaveLoadScene::OnPageButton));
    }
    // The arrow buttons are bound only when found; a missing arrow leaves that direction to the
    // page buttons.
    const auto bind = [this](const char* name, void (SaveLoadScene::*handler)(Controls::Control*)) {
        if (Controls::Button* button = FindButton(m_layout, name)) {
            button->m_mode = Controls::Button::kEnlargeMode;
            button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
        }
    };
    bind("save_load_left", &SaveLoadScene::OnPreviousPage);
    bind("save_load_right", &SaveLoadScene::OnNextPage);
}

int SaveLoadScene::StartPage() {
    Variable::Preference* options = Variable::Preference::GetInstance();
    // No preferences, or an id below 1, starts on page 0. Id 0 lies on page 0 anyway.
    if (!options || options->lastsaveid < 1) return 0;
    // An id at or above the slot count is treated as empty without a database check.
    const IO::SaveState state = options->lastsaveid < IO::SaveManager::kSlotCount
                                    ? CheckSave(options->lastsaveid)
                                    : IO::SaveState::kEmpty;
    // A present save 37 gives page 3.
    if (state == IO::SaveState::kPresent) return options->lastsaveid / kSlotsPerPage;
    // A check that failed says nothing about the save: it stays the last one.
    if (state == IO::SaveState::kEmpty) options->lastsaveid = -1;
    return 0;
}

void SaveLoadScene::Finalize() {
    Scene::Finalize();
    for (auto& slot : m_slots) slot->Finalize();
}

// ---- Pages -----------------------------------------------------------------------------------

void SaveLoadScene::ShowPage(int page) {
    // Page buttons are found by name again on each call, so replaced or missing parts are handled
    // the same way as in CreatePageButtons.
    if (page < 0 || page >= kPageCount) return;
    for (int k = 1; k <= kPageCount; ++k) {
        Controls::Button* button = FindButton(m_layout, FormatSaveName("save_load_%02d", k));
        if (!button) continue;
        // Only the previously held button has its state reset; the current page's button is then
        // marked as held.
        if (button->m_held == 1) button->m_state = Controls::Button::StateNormal;
        button->m_held = 0;
    }
    m_page = page;
    if (Controls::Button* current =
            FindButton(m_layout, FormatSaveName("save_load_%02d", page + 1)))
        current->m_held = 1;

    SaveRowReader reader;
    const Variable::Preference* options = Variable::Preference::GetInstance();
    for (int j = 0; j < kSlotsPerPage; ++j) {
        PlayDataParts& slot = *m_slots[static_cast<std::size_t>(j)];
        // Page 3, slot 7 gives id 37.
        slot.m_slotId = page * kSlotsPerPage + j;
        const bool holds = reader.Read(slot.m_slotId, slot);
        // A slot without a save gets no thumbnail path and is never marked new.
        slot.m_thumbnailPath = holds ? IO::SaveManager::GetThumbnailPath(slot.m_slotId) : "";
        slot.m_new = holds && options && options->lastsaveid == slot.m_slotId ? 1 : 0;
        slot.Refresh();
    }
}

void SaveLoadScene::OnPageButton(Controls::Control* sender) {
    const int number = sender ? ParseSaveName(sender->m_name, "save_load_%02d") : -1;
    // "save_load_04" gives page index 3. A failed parse gives -1 and nothing changes.
    if (number > 0) ShowPage(number - 1);
}

void SaveLoadScene::OnPreviousPage(Controls::Control*) {
    // At page 0 or page 9, the matching arrow does nothing.
    if (m_page > 0) ShowPage(m_page - 1);
}

void SaveLoadScene::OnNextPage(Controls::Control*) {
    if (m_page < kPageCount - 1) ShowPage(m_page + 1);
}

// ---- Slots -----------------------------------------------------------------------------------

void SaveLoadScene::OnSlotButton(Controls::Control* sender) {
    // A null sender, or a name outside the slot names, is ignored.
    const int index = sender ? ParseSaveName(sender->m_name, "save_load_item_%02d") : -1;
    if (index < 0 || index >= kSlotsPerPage) return;
    // The id is read from the slot, which ShowPage set for the current page.
    const int id = m_slots[static_cast<std::size_t>(index)]->m_slotId;
    if (m_mode != kSaveMode)
        ConfirmLoad(id);
    else
        ConfirmSave(id);
}

void SaveLoadScene::ConfirmSave(int id) {
    // kPresent asks first, and the save happens in OnDialogResult.
    switch (CheckSave(id)) {
        case IO::SaveState::kPresent:
            AskAboutSave(id, &Setting::DialogueSetting::Messages::overWrite);
            return;
        case IO::SaveState::kError:
            // Whether the slot holds a save is unknown: saving could replace it unasked, and
            // the notice cannot say that one stays.
            TellSaveFailed(false);
            return;
        case IO::SaveState::kEmpty:
            // An empty slot is saved without asking, and the screen goes back only when the save
            // worked.
            if (SaveGame(id, false)) Back(nullptr);
            return;
    }
}

void SaveLoadScene::ConfirmLoad(int id) {
    // An empty slot falls through both branches and does nothing.
    const IO::SaveState state = CheckSave(id);
    if (state == IO::SaveState::kPresent)
        AskAboutSave(id, &Setting::DialogueSetting::Messages::load);
    else if (state == IO::SaveState::kError)
        TellLoadFailed();
}

void SaveLoadScene::OnDialogResult(const std::string& id, int result) {
    Scene::OnDialogResult(id, result);
    // "Title", "GameEnd", any answer other than yes, and notice ids such as "SaveFailed" stop here
    // or fail the range check below.
    if (id == "Title" || id == "GameEnd" || result != kDialogYes) return;
    const int slot = ParseSaveName(id, "%03d");
    if (slot < 0 || slot >= IO::SaveManager::kSlotCount) return;
    if (m_mode != kSaveMode) {
        LoadSavedGame(*this, slot);
        return;
    }
    // Asked only about a slot that held a save.
    if (SaveGame(slot, true)) Back(nullptr);
}

bool SaveLoadScene::SaveGame(int id, bool overwriting) {
    // Any lock already recorded is dropped, so a failure notice reports only what this save meets.
    ForgetSaveDataBusy();
    // Only a play scene below the screen can be saved; from any other scene, the save fails with a
    // notice.
    auto* play = dynamic_cast<ScenarioScene*>(m_returnScene);
    IO::SaveManager* saves = IO::SaveManager::GetInstance();
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!play || !saves || !databases) {
        Debug::DebugManager::Log("save error(" + std::to_string(id) + "): no play to save");
        TellSaveFailed(overwriting);
        return false;
    }
    if (!saves->Save(id, *play)) {
        TellSaveFailed(overwriting);
        return false;
    }
    // Options, character voices and read marks are written to the same save database after the
    // slot.
    if (Variable::Preference* options = Variable::Preference::GetInstance()) {
        options->Save(databases->m_saveData);
        options->SaveCharacterVoices(databases->m_saveData);
    }
    if (Scenario::AlreadyReadTextManager* marks = Scenario::AlreadyReadTextManager::GetInstance())
        marks->Save(databases->m_saveData);
    // Update shows the page again in the next frame, so the slot shows the new save.
    m_refreshPending = 1;
    return true;
}

// ---- Frame and input -------------------------------------------------------------------------

void SaveLoadScene::Update() {
    if (m_refreshPending) {
        ShowPage(m_page);
        m_refreshPending = 0;
    }
    m_layout.Update();
    for (auto& slot : m_slots) slot->Update();
}

void SaveLoadScene::DrawScene(Platform::GpuDevice* device) {
    // The layout is drawn first, then the object manager's objects, then the slots on top.
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    m_objectManager.Draw();
    for (auto& slot : m_slots) slot->Draw();
}

void SaveLoadScene::OnLeftButtonUp(const Input::Point& position) {
    // Each slot receives the release after the scene does; a release inside a slot reports a click
    // to OnSlotButton.
    Scene::OnLeftButtonUp(position);
    for (auto& slot : m_slots) slot->OnLeftButtonUp(position);
}

void SaveLoadScene::OnMouseMove(const Input::Point& position) {
    Scene::OnMouseMove(position);
    for (auto& slot : m_slots) slot->OnMouseMove(position);
}

// ---- Loading ---------------------------------------------------------------------------------

bool LoadSavedGame(Scene& screen, int id) {
    SceneManager* scenes = SceneManager::GetInstance();
    IO::SaveManager* saves = IO::SaveManager::GetInstance();
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!scenes || !saves || !databases) return false;
    ForgetSaveDataBusy();
    // Whatever can refuse the load does so before a play scene is made for it: making one
    // stops the music of the screen below.
    if (saves->PrepareLoad(id, databases->m_saveData) != IO::SaveState::kPresent) {
        TellLoadFailed();
        return false;
    }
    // When the screen sits over a play scene, that scene receives the save. Otherwise the screen's
    // return scene is remembered as the opener.
    auto* target = dynamic_cast<ScenarioScene*>(screen.m_returnScene);
    Scene* opener = nullptr;
    if (!target) {
        // Opened from the title: a new play scene, started in this frame.
        opener = screen.m_returnScene;
        target = dynamic_cast<ScenarioScene*>(scenes->CreateScene(kPlaySceneClass));
        if (!target) {
            TellLoadFailed();
            return false;
        }
        scenes->ClearNewScenes();
        // The new play is initialised here, before the slot is loaded into it.
        target->Initialize();
    }
    if (!saves->LoadSlot(id, *target)) {
        Debug::DebugManager::Log("load error(" + std::to_string(id) + ")");
        // A play made here over an opener is deleted again, so the opener stays below the screen
        // unchanged.
        if (opener) scenes->DeleteScene(target);
        TellLoadFailed();
        return false;
    }
    if (auto* box = dynamic_cast<Objects::QuenvaleTextBox*>(target->GetCurrentTextBox())) {
        // Reads the integer variable named by that text, converted from UTF-8, and passes it to
        // the text box with both other arguments 0.
        const int affection = Variable::GetIntVariable(Utility::Utf8ToString("対象好感度"),
                                                       Variable::VariableManager::GetInstance());
        box->SetAffection(affection, 0, 0);
    }
    // The screen is replaced by the play first. Then the loop follows the return links down from
    // the opener; from a title opened over nothing, only the title is deleted.
    scenes->ReplaceScene(&screen, target);
    // The loaded play takes the place of everything it was opened over (the title), which
    // would otherwise stay alive below it for good.
    for (Scene* below = opener; below; below = below->m_returnScene) scenes->DeleteScene(below);
    return true;
}

}  // namespace Scenes

// The save and load screen: ten pages of ten save slots, slot ids 0 to 99 (page p, slot j has
// id p x 10 + j). In save mode a click on a slot saves the play it was opened over there,
// asking first when the slot is in use, and goes back; in load mode a click on a used slot
// asks and then resumes that save in a play scene (LoadSavedGame). The play scene opens it in
// either mode, the title in load mode; the opener sets the mode before it is initialised.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "scenes/PlayDataParts.h"
#include "scenes/Scene.h"
#include "setting/DialogueSetting.h"

namespace Scenes {

class SaveLoadScene : public Scene {
public:
    static constexpr const char* kClassName = "SaveLoadScene";
    static constexpr const char* kLayoutName = "Save";
    static constexpr const char* kLoadBackground = "UI\\load_bg.png";
    static constexpr int kSaveMode = 0;
    static constexpr int kLoadMode = 1;
    static constexpr int kSlotsPerPage = 10;
    static constexpr int kPageCount = 10;

    SaveLoadScene();
    ~SaveLoadScene() override;

    void Initialize() override;
    void Finalize() override;
    // A pending refresh shows the current page again; then the layout and the slots.
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    // A yes to a slot's question loads or saves that slot.
    void OnDialogResult(const std::string& id, int result) override;

    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    // Pages outside 0 to 9 are ignored.
    void ShowPage(int page);
    void OnPageButton(Controls::Control* sender);
    void OnPreviousPage(Controls::Control* sender);
    void OnNextPage(Controls::Control* sender);
    void OnSlotButton(Controls::Control* sender);
    // An empty slot is saved at once; a used one asks "overWrite" first. A slot that cannot
    // be checked is not saved: the player is told.
    void ConfirmSave(int id);
    // A used slot asks "load"; an empty one does nothing; one that cannot be checked tells
    // the player.
    void ConfirmLoad(int id);
    // Saves the play below under the id with the options and read marks, and shows the page
    // again at the next update; false, with the player told and the slot as it was, when
    // the save fails; `overwriting` when the slot held a save, which the player was asked
    // about.
    bool SaveGame(int id, bool overwriting);

    int m_mode = kSaveMode;
    std::array<std::unique_ptr<PlayDataParts>, kSlotsPerPage> m_slots;
    int m_page = 0;
    int m_refreshPending = 0;

private:
    void SetBackground();
    void BindSlots();
    void CreatePageButtons();
    int StartPage();
};

// Resumes the save under `id` in a play scene: the one `screen` was opened over, or a new
// "QuenvaleScenarioScene" when it was opened from elsewhere (the title), which then takes
// the place of the screen and of every scene below it. False, with the player told and the
// screen and what is below it left as they were, when the save is gone, cannot be read or
// its script is missing.
bool LoadSavedGame(Scene& screen, int id);

// Tells the player in the yes/no dialog that a save or a load did not happen, with the
// settings' text for a save database locked by another program when a statement found it
// so since the last ForgetSaveDataBusy; either answer only closes the dialog. The dialog ids
// are no save ids, so the save screens ignore the answer. Only a save over an earlier one
// (`overwriting`) says that the earlier one stays: a new save replaced none.
void TellSaveFailed(bool overwriting);
void TellLoadFailed();
// Called where a save, a load or a slot check begins.
void ForgetSaveDataBusy();

// The names of the save screens' controls and questions ("%03d" of a save id, ...): the name
// of the number, and the number read back from a name, or -1.
std::string FormatSaveName(const char* format, int value);
int ParseSaveName(const std::string& name, const char* format);
// Asks about the save under the id, named "%03d" of it, with one of the settings' questions.
void AskAboutSave(int id, const std::string Setting::DialogueSetting::Messages::*text);

}  // namespace Scenes

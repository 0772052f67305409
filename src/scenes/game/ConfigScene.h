// The options screen: message and auto speed, skip mode, six switches, the screen fade, one
// voice switch per character and three seven-step volume levels, each bound to its field of
// the player's options. Full screen, cursor, design and the music and effect levels take
// effect the moment they are clicked; everything is stored whenever the screen stores, and
// leaving with changes asks whether to keep them. Every exit stores the options and the read
// marks that the screen has not just stored. Opened by the title and the play scene. Main thread
// only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "controls/MultiSelect.h"
#include "controls/VolumeSlider.h"
#include "scenes/Scene.h"

namespace Scenes {

class ConfigScene : public Scene {
public:
    static constexpr const char* kClassName = "ConfigScene";
    static constexpr int kOptionGroupCount = 10;
    static constexpr int kMaxCharacters = 12;
    static constexpr int kLevelCount = 3;
    static constexpr int kLabelCount = 12;
    enum OptionGroup : int {
        kMessage,
        kAuto,
        kSkip,
        kJump,
        kStop,
        kFull,
        kHeroine,
        kCursor,
        kDesign,
        kScreen
    };
    enum Level : int { kBgm, kSe, kVoice };
    enum PendingAction : int { kNone = 0, kToTitle = 1, kReturn = 2 };
    static constexpr const char* kResetDialog = "ResetDialog";
    static constexpr const char* kAskSaveDialog = "AskSaveDialog";
    // Tells that the answer to the save question could not be stored.
    static constexpr const char* kSaveFailedDialog = "ConfigSaveFailed";

    void Initialize() override;
    // Stores the options and the read marks, unless the screen has just stored them as they
    // are (or told that it could not), then lets the layout go.
    void Finalize() override;
    // The help caption under the pointer and the character names of the hovered voice rows.
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    // With changes, asks whether to keep them before returning.
    void Back(Controls::Control* sender) override;
    void OnDialogResult(const std::string& id, int result) override;

    // The controls show the stored options.
    void LoadFromPreference() override;
    // The held options of the ten groups, of each used voice group, then the three levels.
    std::vector<int> CollectSelections() const;
    bool HasChanges() const;
    // The controls as they were when the screen opened.
    void RestoreSelections();
    // The options from the controls, stored with the voice switches; then the read marks,
    // in one transaction of their own. False when any of them could not be stored.
    bool ApplyAndSave();

    void OnApply(Controls::Control* sender);
    void OnApplyWithVolumes(Controls::Control* sender);
    void OnVoiceToggle(Controls::Control* sender);
    void OnResetButton(Controls::Control* sender);

    std::vector<int> m_initialSelections;
    int m_pendingAction = kNone;
    std::array<Controls::MultiSelect, kOptionGroupCount> m_groups;
    std::array<Controls::MultiSelect, kMaxCharacters> m_voiceGroups;
    std::array<Controls::VolumeSlider, kLevelCount> m_levels;
    // The setting Config.characterCount, at most kMaxCharacters.
    int m_characterCount = 0;
    // The selections the screen last stored, or told the player it could not store: leaving
    // does not store them again, which on a locked save database would hold the game twice.
    std::vector<int> m_storedSelections;

private:
    void ReplaceLabelsAndOptions();
    void CreateSelectGroups();
    void CreateVolumeButtons();
    void UpdateHelpCaption();
    void UpdateCharacterNames();
    // The move the save question was asked for (to the title, or back), then the volumes.
    void Leave();
    // Whether the pointer is over the layout button of that name.
    bool IsPointerOver(const std::string& buttonName) const;
};

}  // namespace Scenes

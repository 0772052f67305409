// The character select: six tall panels ("character_select_ch1" to "ch6" of the layout
// "character_select"); the chosen panel's number goes into the route variable (the setting
// System.routeFlagName), the other panels and the backgrounds fade away and the screen goes
// back to the play scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/Scene.h"

namespace Controls {
class Control;
}

namespace Scenes {

class CharacterSelectScene : public Scene {
public:
    static constexpr const char* kClassName = "CharacterSelectScene";
    static constexpr const char* kLayout = "character_select";
    static constexpr const char* kMusic = "QV02";
    static constexpr const char* kChosenSound = "sys_10";
    static constexpr int kPanelCount = 6;
    static constexpr int kFadeStep = 5;
    static constexpr int kMusicFadeMs = 1000;

    // The music, the layout, and each panel button's hit polygon and click.
    void Initialize() override;
    // The layout; while fading, the fade list's parts, then back once they are gone.
    void Update() override;

    void OnCharacterButton(Controls::Control* sender);

    // The layout name of panel n (1 to 6).
    static std::string PanelName(int panel);

    std::int32_t m_fading = 0;
    std::int32_t m_fadeOpacity = 255;
    std::vector<std::string> m_fadeList;
};

}  // namespace Scenes

// The sample game's first screen until the title and play screens exist: the "test_scene"
// layout (background, lantern, buttons, scrollbar) with the heroine fading in over it. Its
// first button (or Enter) opens the pushed test screen over it, its second (or Space) asks a
// yes/no question whose answer it shows; P plays the sample script, W opens the small windows.
#pragma once

#include "scenes/game/TestSceneBase.h"

namespace Scenes {

class TestScene : public TestSceneBase {
public:
    static constexpr const char* kQuestionId = "TestQuestion";

    TestScene();

    void Initialize() override;
    void OnDialogResult(const std::string& id, int result) override;

    void OpenPushedScene(Controls::Control* sender);
    // Pushes the game's play scene, which starts SystemSetting.startScriptFile.
    void OpenPlayScene(Controls::Control* sender);
    void AskQuestion(Controls::Control* sender);

    // The last answer to its question: 0 none yet, 1 no, 2 yes.
    int m_answer = 0;

protected:
    bool OnTestKey(int key) override;
};

}  // namespace Scenes

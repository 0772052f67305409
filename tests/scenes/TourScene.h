// A screen of the sample-game tests for scene changes and questions: the "test_scene" layout
// (background, lantern, buttons, scrollbar) with the heroine fading in over it. Its first
// button (or Enter) opens the pushed tour screen over it, its second (or Space) asks a yes/no
// question whose answer it shows; P plays the sample script.
#pragma once

#include "scenes/TourSceneBase.h"

namespace Scenes {

class TourScene : public TourSceneBase {
public:
    static constexpr const char* kQuestionId = "TourQuestion";

    TourScene();

    void Initialize() override;
    void OnDialogResult(const std::string& id, int result) override;

    void OpenPushedScene(Controls::Control* sender);
    // Replaces the tour by the game's play scene running SystemSetting.startScriptFile.
    void OpenPlayScene(Controls::Control* sender);
    void AskQuestion(Controls::Control* sender);

    // The last answer to its question: 0 none yet, 1 no, 2 yes.
    int m_answer = 0;

protected:
    bool OnTourKey(int key) override;
};

}  // namespace Scenes

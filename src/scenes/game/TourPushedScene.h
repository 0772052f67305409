// The sample's second test screen, opened over the first: its "!_back" button, a right click
// or Backspace return to the screen below, its "scene_swap" button (or Enter) replaces it by
// a fresh one that keeps the way back, and its "!_quit" button asks the quit question.
#pragma once

#include "scenes/game/TestSceneBase.h"

namespace Scenes {

class TestPushedScene : public TestSceneBase {
public:
    static constexpr const char* kClassName = "TestPushedScene";

    TestPushedScene();

    void Initialize() override;

    void Swap(Controls::Control* sender);

protected:
    bool OnTestKey(int key) override;
};

}  // namespace Scenes

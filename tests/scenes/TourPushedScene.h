// The sample's second tour screen, opened over the first: its "!_back" button, a right click
// or Backspace return to the screen below, its "scene_swap" button (or Enter) replaces it by
// a fresh one that keeps the way back, and its "!_quit" button asks the quit question.
#pragma once

#include "scenes/TourSceneBase.h"

namespace Scenes {

class TourPushedScene : public TourSceneBase {
public:
    static constexpr const char* kClassName = "TourPushedScene";

    TourPushedScene();

    void Initialize() override;

    void Swap(Controls::Control* sender);

protected:
    bool OnTourKey(int key) override;
};

}  // namespace Scenes

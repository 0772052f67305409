// The sample game's first screen until the title and play screens exist: the "test_scene"
// layout (background, lantern, buttons, scrollbar) with the heroine fading in over it.
#pragma once

#include "input/IMouseListener.h"
#include "objects/LayoutObject.h"
#include "objects/ObjectManager.h"
#include "scenes/Scene.h"

namespace Scenes {

class TestScene : public Scene, public Input::IMouseListener {
public:
    TestScene();
    ~TestScene() override;

    void Update() override;
    void Draw() override;
    // There is no yes/no dialog yet: a close request closes.
    void ConfirmQuit(int unused) override;

    // The layout's controls answer the pointer.
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

private:
    Objects::ObjectManager m_objects;
    Objects::LayoutObject m_layout;
};

}  // namespace Scenes

// Base of every screen: a drawn object with its own 25 layers of objects, a camera, a layout
// of widgets read from a layout file and the scene it returns to.
//
// The scene manager creates scenes by class name and owns them; it initialises a new scene at
// its next update or draw, updates, draws and gives input to the current scene only, and
// finalises and deletes a scene that was replaced or returned from. A scene never deletes
// itself. Subclasses load their layout in Initialize and call BindSystemButtons when the
// layout carries the "!_title", "!_quit" or "!_back" buttons. A yes/no question is asked with
// SceneManager::ShowDialog; the answer comes back once through OnDialogResult (result 1 no,
// 2 yes), and ids a subclass does not know go on to this base. Main thread only.
#pragma once

#include <string>

#include "drawing/Camera.h"
#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/ObjectManager.h"

namespace Controls {
class Control;
}
namespace Platform {
class GpuDevice;
}

namespace Scenes {

class Scene : public Objects::Object,
              public Input::IKeyboardListener,
              public Input::IMouseListener {
public:
    enum DialogResult : int { kDialogNo = 1, kDialogYes = 2 };

    Scene() = default;
    // Finalize has run by then (the manager calls it right before deletion).
    ~Scene() override = default;

    // SetDefaultView.
    void Initialize() override;
    // Leaves the input lists and drops every gain listener of the scene and its objects, then
    // finalises the layout and releases the layers (each object finalised and deleted).
    void Finalize() override;
    // The layout.
    void Update() override;
    // The manager draws a scene through DrawScene.
    void DrawWith(const Drawing::Matrix*) override {}
    void Draw() override {}

    // Loads the named layout into m_layout, shown and opaque; a missing one leaves it empty.
    void LoadShownLayout(const std::string& name);
    // Gives the layout's "!_title", "!_quit" and "!_back" buttons the enlarge click and binds
    // their click to ConfirmTitle, ConfirmQuit and Back.
    virtual void BindSystemButtons();
    // Viewport and orthographic projection of the game size, one unit per pixel, y downward.
    virtual void SetDefaultView();
    // The camera's viewport, projection and view on the device; nothing without a device.
    virtual void ApplyCamera(const Drawing::Camera& camera, Platform::GpuDevice* device);
    // The scene's own camera, then the layout; subclasses draw their layers here.
    virtual void DrawScene(Platform::GpuDevice* device);
    // Another scene takes this one's place, or this one becomes current again.
    virtual void Suspend() {}
    virtual void Resume() {}
    // Ask "Title" and "GameEnd" with the settings' texts; the sender is ignored.
    virtual void ConfirmTitle(Controls::Control* sender);
    virtual void ConfirmQuit(Controls::Control* sender);
    // SceneManager::ReturnFromScene with this scene.
    virtual void Back(Controls::Control* sender);
    // Yes to "Title" goes to a new title screen, yes to "GameEnd" plays the farewell voice and
    // closes the window; anything else is ignored.
    virtual void OnDialogResult(const std::string& id, int result);
    // Shows the player's options again after something else changed them (the main frame
    // leaving full screen); only the options screen shows any.
    virtual void LoadFromPreference() {}

    // Every event goes to the layout; a right-button release then also acts as the layout's
    // "!_back" button, when it has one.
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnRightButtonDown(const Input::Point& position) override;
    void OnRightButtonUp(const Input::Point& position) override;
    void OnWheel(int delta) override;
    void OnMouseMove(const Input::Point& position) override;

    // Plays a random farewell voice (systemvoice type 6) and waits for it on the calling
    // thread, at most the voice's length plus a margin.
    static void PlayGameEndVoice();

    // The scene that becomes current again when this one ends; not owned, null for none.
    Scene* m_returnScene = nullptr;
    // The class name the scene was created under (empty for a scene made directly).
    std::string m_className;
    Objects::ObjectManager m_objectManager;
    Drawing::Camera m_camera;
    Objects::LayoutObject m_layout;

private:
    // Takes the scene and its objects off the input manager's and sound manager's lists.
    void StopListening();
};

}  // namespace Scenes

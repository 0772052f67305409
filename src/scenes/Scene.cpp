/*
 * Gives every screen its default behaviour. Input events pass straight to the layout, and drawing
 * applies the scene's own camera before drawing the layout. The layout's "!_title", "!_quit" and
 * "!_back" buttons are bound by name to the confirm and back handlers. A confirmation goes out
 * through the scene manager's dialog and comes back in OnDialogResult, which either replaces the
 * scene with a new title or plays the farewell voice and closes the main frame. Finalize runs
 * StopListening first, then finalises the layout and releases the layers.
 */
#include "scenes/Scene.h"

#include <chrono>
#include <thread>

#include "app/TesselApp.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/DirectXGraphics.h"
#include "input/InputManager.h"
#include "objects/LayoutLoader.h"
#include "scenes/FarewellVoice.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"

namespace Scenes {
namespace {

constexpr const char* kTitleButton = "!_title";
constexpr const char* kQuitButton = "!_quit";
constexpr const char* kBackButton = "!_back";

// The member pointer picks which settings message becomes the dialog text, so one helper serves
// "Title" (title) and "GameEnd" (end). Without a scene manager or settings, no dialog is shown.
void AskWithSetting(const std::string& id, std::string Setting::DialogueSetting::Messages::*text) {
    SceneManager* scenes = SceneManager::GetInstance();
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (scenes && settings) scenes->ShowDialog(id, settings->m_dialogueSetting.messages.*text);
}

}  // namespace

void Scene::Initialize() { SetDefaultView(); }

void Scene::Finalize() {
    // Nothing may call into the objects once they start releasing what they hold.
    StopListening();
    m_layout.Finalize();
    m_objectManager.Release();
}

void Scene::StopListening() {
    if (Input::InputManager* input = Input::InputManager::GetInstance()) {
        input->RemoveMouseListener(&m_objectManager);
        input->RemoveKeyboardListener(&m_objectManager);
        input->RemoveMouseListener(this);
        input->RemoveKeyboardListener(this);
    }
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    // Only objects that also implement IGainListener are removed; for any other object the
    // dynamic_cast gives null and the lambda does nothing.
    const auto forget = [sounds](Objects::Object* object) {
        if (auto* listener = dynamic_cast<Audio::SoundManager::IGainListener*>(object))
            sounds->RemoveGainListener(listener);
    };
    forget(this);
    for (const auto& part : m_layout.GetParts()) forget(part.get());
    // Walks every layer from 0 to kLayerCount - 1, gathering each layer's objects into a local
    // list before dropping their gain listeners.
    for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
        std::list<Objects::Object*> objects;
        m_objectManager.GetLayerObjects(layer, objects);
        for (Objects::Object* object : objects) forget(object);
    }
}

void Scene::Update() { m_layout.Update(); }

void Scene::LoadShownLayout(const std::string& name) {
    Objects::LayoutLoader().Load(name, m_layout);
    m_layout.m_visible = 1;
    m_layout.m_opacity = 255;
}

void Scene::BindSystemButtons() {
    using Handler = void (Scene::*)(Controls::Control*);
    const std::pair<const char*, Handler> bindings[] = {
        {kTitleButton, &Scene::ConfirmTitle},
        {kQuitButton, &Scene::ConfirmQuit},
        {kBackButton, &Scene::Back},
    };
    for (const auto& part : m_layout.GetParts()) {
        auto* button = dynamic_cast<Controls::Button*>(part.get());
        if (!button) continue;
        // A button whose name matches none of the three entries is left exactly as the layout made
        // it.
        for (const auto& [name, handler] : bindings) {
            if (button->m_name != name) continue;
            button->m_mode = Controls::Button::kEnlargeMode;
            // Through the virtual slot, so that overrides answer the click.
            button->AddHandler(Controls::EventClick, Controls::MakeHandler<Scene>(this, handler));
        }
    }
}

void Scene::SetDefaultView() {
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    if (!graphics) return;
    // The view matrix is saved and restored around SetOrthographic. Only the viewport and
    // projection are reset, so a camera position set earlier survives.
    const Drawing::Matrix view = m_camera.m_view;
    m_camera.SetOrthographic(graphics->GetGameWidth(), graphics->GetGameHeight());
    m_camera.m_view = view;
}

void Scene::ApplyCamera(const Drawing::Camera& camera, Platform::GpuDevice* device) {
    if (device) camera.Apply(*device);
}

void Scene::DrawScene(Platform::GpuDevice* device) {
    ApplyCamera(m_camera, device);
    m_layout.Draw();
}

void Scene::ConfirmTitle(Controls::Control*) {
    AskWithSetting("Title", &Setting::DialogueSetting::Messages::title);
}

void Scene::ConfirmQuit(Controls::Control*) {
    AskWithSetting("GameEnd", &Setting::DialogueSetting::Messages::end);
}

void Scene::Back(Controls::Control*) {
    if (SceneManager* scenes = SceneManager::GetInstance()) scenes->ReturnFromScene(this);
}

void Scene::OnDialogResult(const std::string& id, int result) {
    // Only a yes (2) acts. A no (1), or a yes to any id other than "Title" or "GameEnd", does
    // nothing.
    if (result != kDialogYes) return;
    SceneManager* scenes = SceneManager::GetInstance();
    if (id == "Title") {
        if (!scenes) return;
        // The other scenes are deleted first, then this scene is replaced by a fresh title. If the
        // title cannot be created, nothing replaces this one.
        scenes->DeleteOtherScenes();
        if (Scene* title = scenes->CreateScene("TitleScene")) scenes->ReplaceScene(this, title);
    } else if (id == "GameEnd") {
        // The voice is played and waited for on this thread before the close is posted, so it is
        // heard before the window goes.
        PlayGameEndVoice();
        if (CMainFrame* frame = CTesselApp::GetMainFrame()) {
            frame->m_closeAllowed = 1;
            frame->PostClose();
        }
    }
}

void Scene::PlayGameEndVoice() {
    // The wait is handed to PlayFarewellVoice as a plain sleep of the given milliseconds, which
    // blocks the calling thread for that long.
    PlayFarewellVoice([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
}

void Scene::OnKeyDown(int key) { m_layout.OnKeyDown(key); }

void Scene::OnKeyUp(int key) { m_layout.OnKeyUp(key); }

void Scene::OnLeftButtonDown(const Input::Point& position) { m_layout.OnLeftButtonDown(position); }

void Scene::OnLeftButtonUp(const Input::Point& position) { m_layout.OnLeftButtonUp(position); }

void Scene::OnRightButtonDown(const Input::Point& position) {
    m_layout.OnRightButtonDown(position);
}

void Scene::OnRightButtonUp(const Input::Point& position) {
    m_layout.OnRightButtonUp(position);
    // A right click anywhere acts as the back button, hidden or not.
    if (auto* back = dynamic_cast<Controls::Button*>(m_layout.FindPart(kBackButton))) Back(back);
}

void Scene::OnWheel(int delta) { m_layout.OnWheel(delta); }

void Scene::OnMouseMove(const Input::Point& position) { m_layout.OnMouseMove(position); }

}  // namespace Scenes

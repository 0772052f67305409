// The scene manager's frames and scenes: the update and draw of a frame, the scene changes and
// the snapshot fade that softens them. The start, the end and the dialog have files of their own.
#include "scenes/SceneManager.h"

#include <algorithm>
#include <utility>

#include "audio/BgmManager.h"
#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectManager.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "objects/BoardObject.h"
#include "objects/Dialog.h"
#include "platform/clock.h"
#include "variable/Preference.h"

namespace Scenes {
namespace {

bool ScreenFadeOn() {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    return preference && preference->screenfade != 0;
}

}  // namespace

// ---- Frames ----------------------------------------------------------------------------------

void SceneManager::Update() {
    Input::InputManager* input = Input::InputManager::GetInstance();
    if (input) input->m_inputAvailable = 1;
    InitializeNewScenes();
    UpdateSnapFade();
    if (m_dialog) {
        UpdateDialog();
        if (m_mouseDecorater) m_mouseDecorater->Update();
    } else {
        if (!m_currentScene) return;
        m_currentScene->Update();
        DeleteDyingScenes();
        if (m_effectManager) m_effectManager->RemoveFinished();
        m_snapLayer.Update();
        if (m_mouseDecorater) m_mouseDecorater->Update();
        FeedGain();
    }
    if (std::exchange(m_quitRequested, false)) AskQuit();
}

void SceneManager::FeedGain() {
    const std::uint32_t now = Platform::GetMilliseconds();
    if (now - m_lastGainFeed <= kGainFeedPeriodMs) return;
    if (m_soundManager) m_soundManager->NotifyGainListeners();
    m_lastGainFeed = now;
}

void SceneManager::Draw() {
    if (!m_currentScene) return;
    InitializeNewScenes();  // scenes made during the update are ready before their first draw
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    Platform::GpuDevice* device = graphics ? graphics->GetDevice() : nullptr;
    if (!device) return;
    graphics->FollowWindowSize();
    if (m_deviceReady != 1) {  // applies the screen mode; this frame draws nothing
        if (graphics->ResetDevice() == 1) m_deviceReady = 1;
        return;
    }
    device->SetRenderTarget(nullptr);
    device->Clear(0xFF000000);
    Drawing::Screen* screen = graphics->GetScreen();
    screen->BeginRenderTarget(device);  // cleared to SystemSetting.backgroundColor
    Scene& scene = *m_currentScene;
    scene.SetDefaultView();
    scene.ApplyCamera(scene.m_camera, device);
    scene.DrawScene(device);
    m_snapLayer.Draw();  // a running snapshot covers the new scene
    if (m_dialog) m_dialog->Draw();
    screen->EndRenderTarget(device);
    if (!graphics->IsWindowed()) {
        // The copy onto the back buffer is scaled in full screen: a camera of its size.
        Drawing::Camera backBuffer;
        backBuffer.SetOrthographic(graphics->GetBackBufferWidth(), graphics->GetBackBufferHeight());
        scene.ApplyCamera(backBuffer, device);
    }
    screen->DrawRenderTarget(device);
    // Straight onto the back buffer, so that it is never part of snapshots or thumbnails.
    if (m_mouseDecorater) m_mouseDecorater->Draw();
    device->Present();
}

// ---- Scenes ----------------------------------------------------------------------------------

Scene* SceneManager::CreateScene(const std::string& className) {
    const auto it = m_sceneFactories.find(className);
    if (it == m_sceneFactories.end()) {
        Debug::DebugManager::Log("no scene class named \"" + className + "\"\n");
        return nullptr;
    }
    Scene* scene = RegisterScene(it->second());
    if (scene) scene->m_className = className;
    PlaySceneMusic(className);
    return scene;
}

Scene* SceneManager::RegisterScene(std::unique_ptr<Scene> scene) {
    if (!scene) return nullptr;
    Scene* registered = m_scenes.emplace_back(std::move(scene)).get();
    m_newScenes.push_back(registered);
    return registered;
}

void SceneManager::PlaySceneMusic(const std::string& className) {
    if (m_bgmManager) m_bgmManager->Play(className);
}

std::vector<Scene*> SceneManager::GetScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : m_scenes) scenes.push_back(scene.get());
    return scenes;
}

void SceneManager::SetCurrentScene(Scene* scene) {
    m_currentScene = scene;
    // Objects that end their own fade-out queue themselves on the current scene's layers.
    Objects::ObjectManager::SetCurrent(scene ? &scene->m_objectManager : nullptr);
}

void SceneManager::SwitchScene(Scene* next, Scene* previous) {
    if (previous) previous->Suspend();
    if (next) next->Resume();
    SetCurrentScene(next);
    Input::MouseDecorater::Request(Input::MouseDecorater::Arrow);
}

void SceneManager::PushScene(Scene* next, Scene* from) {
    if (!next) return;
    StartSnapFade();
    next->m_returnScene = from;
    SwitchScene(next, from);
}

void SceneManager::ReplaceScene(Scene* old, Scene* next) {
    if (!next) {
        // Switching to nothing would leave no scene to draw or to give input.
        Debug::DebugManager::Log("ReplaceScene: no scene to replace the current one with\n");
        return;
    }
    StartSnapFade();
    next->m_returnScene = nullptr;
    SwitchScene(next, old);
    if (old && std::find(m_dyingScenes.begin(), m_dyingScenes.end(), old) == m_dyingScenes.end())
        m_dyingScenes.push_back(old);
}

void SceneManager::ReturnFromScene(Scene* scene) {
    if (!scene || !scene->m_returnScene) return;
    StartSnapFade();
    SwitchScene(scene->m_returnScene, scene);
    if (std::find(m_dyingScenes.begin(), m_dyingScenes.end(), scene) == m_dyingScenes.end())
        m_dyingScenes.push_back(scene);
}

void SceneManager::ReturnOrGoToTitle(Scene* scene) {
    if (scene && scene->m_returnScene) {
        ReturnFromScene(scene);
        return;
    }
    GoToTitleScene(scene);
}

void GoToTitleScene(Scene* scene) {
    if (SceneManager* scenes = SceneManager::GetInstance())
        scenes->ReplaceScene(scene, scenes->CreateScene(SceneManager::kTitleSceneName));
}

void SceneManager::DeleteOtherScenes() {
    for (const auto& scene : m_scenes) {
        if (scene.get() != m_currentScene && std::find(m_dyingScenes.begin(), m_dyingScenes.end(),
                                                       scene.get()) == m_dyingScenes.end())
            m_dyingScenes.push_back(scene.get());
    }
    DeleteDyingScenes();
}

void SceneManager::DeleteScene(Scene* scene) {
    if (!scene || scene == m_currentScene) return;
    if (std::find(m_dyingScenes.begin(), m_dyingScenes.end(), scene) == m_dyingScenes.end())
        m_dyingScenes.push_back(scene);
}

void SceneManager::InitializeNewScenes() {
    // Initialize may create scenes of its own: they wait for the next pass.
    std::vector<Scene*> scenes;
    scenes.swap(m_newScenes);
    for (Scene* scene : scenes) scene->Initialize();
}

void SceneManager::DeleteDyingScenes() {
    std::vector<Scene*> dying;
    dying.swap(m_dyingScenes);
    for (Scene* scene : dying) {
        scene->Finalize();
        std::erase(m_newScenes, scene);
        // Nothing may keep pointing at a scene that is gone.
        for (const auto& other : m_scenes)
            if (other->m_returnScene == scene) other->m_returnScene = nullptr;
        if (m_currentScene == scene) SetCurrentScene(nullptr);
        m_scenes.remove_if([scene](const auto& held) { return held.get() == scene; });
    }
}

// ---- Snapshot fade ---------------------------------------------------------------------------

void SceneManager::StartSnapFade() {
    if (!ScreenFadeOn() || !m_boardManager) return;
    Objects::BoardPtr board(m_boardManager->CreateBackBufferBoard(0));
    if (!board) return;  // no fade for this change; the change itself happens
    auto snapshot = std::make_unique<Objects::BoardObject>();
    snapshot->m_name = kSnapshotName;
    snapshot->m_opacity = 255;
    snapshot->m_board.width = board->GetWidth();
    snapshot->m_board.height = board->GetHeight();
    snapshot->m_quad = std::move(board);
    if (m_snapLayer.AddObject(snapshot.get(), kSnapshotLayer)) snapshot.release();
}

void SceneManager::UpdateSnapFade() {
    if (!ScreenFadeOn()) return;
    auto* snapshot =
        dynamic_cast<Objects::BoardObject*>(m_snapLayer.FindInLayer(kSnapshotLayer, kSnapshotName));
    if (!snapshot) return;
    if (Input::InputManager* input = Input::InputManager::GetInstance())
        input->m_inputAvailable = 0;
    snapshot->m_opacity =
        snapshot->m_opacity <= kSnapshotFadeStep ? 0 : snapshot->m_opacity - kSnapshotFadeStep;
    if (snapshot->m_opacity != 0) return;
    m_snapLayer.RemoveObject(snapshot, kSnapshotLayer);
    std::unique_ptr<Objects::BoardObject> gone(snapshot);
    gone->Finalize();
}

}  // namespace Scenes

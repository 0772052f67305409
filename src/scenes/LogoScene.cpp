#include "scenes/LogoScene.h"

#include "input/EnterKey.h"
#include "io/FileManager.h"
#include "scenes/SceneManager.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(LogoScene::kClassName, [] { return std::make_unique<LogoScene>(); });

}  // namespace

void LogoScene::Initialize() {
    Scene::Initialize();
    if (const IO::FileManager* files = IO::FileManager::GetInstance())
        m_movie.Open(files->GetPath(IO::FileManager::Movie) + kMovieName, 0);
    m_movie.m_visible = 1;
    m_movie.m_renderer.Run();
}

void LogoScene::Finalize() {
    Scene::Finalize();
    m_movie.Finalize();
}

void LogoScene::Update() {
    m_layout.Update();
    m_movie.Update();
    // A movie that did not open never ends: only the player goes on from it.
    const bool over = m_movie.m_renderer.IsEndOfStream();
    // Once: a scene that cannot be made is not asked for on every frame.
    if (over && !m_overSeen) GoToFiction();
    m_overSeen = over;
}

void LogoScene::DrawScene(Platform::GpuDevice* device) {
    Scene::DrawScene(device);
    m_movie.Draw();
}

void LogoScene::OnLeftButtonUp(const Input::Point&) { GoToFiction(); }

void LogoScene::OnKeyUp(int key) {
    if (Input::IsEnterKey(key)) GoToFiction();
}

void LogoScene::GoToFiction() {
    SceneManager* manager = SceneManager::GetInstance();
    if (!manager || manager->GetCurrentScene() != this) return;
    if (Scene* fiction = manager->CreateScene("FictionScene")) manager->ReplaceScene(this, fiction);
}

}  // namespace Scenes

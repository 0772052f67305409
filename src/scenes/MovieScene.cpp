#include "scenes/MovieScene.h"

#include <mutex>

#include "audio/SoundManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "input/EnterKey.h"
#include "io/FileManager.h"
#include "scenes/SceneManager.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(MovieScene::kClassName, [] { return std::make_unique<MovieScene>(); });

constexpr int kSeen = 2;

}  // namespace

MovieScene::~MovieScene() { CloseMovie(); }

void MovieScene::Initialize() {
    // What the scene below paused (its voice, its sound effects) plays on when the movie
    // returns to it; everything else gives way to the movie's own sound.
    if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadAllButPaused();
    Scene::Initialize();

    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    m_renderer.m_ownerLock = &m_lock;
    if (graphics && files && !m_movieName.empty())
        m_renderer.Open(graphics->GetDevice(),
                        files->GetPath(IO::FileManager::Movie) + m_movieName + ".dat", 0);
    if (const Drawing::MovieWriter* writer = m_renderer.GetWriter())
        m_frameTexture = writer->GetTexture();
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    if (graphics && boards) {
        // Stretched over the whole game picture; without a movie, the bare board.
        const int width = graphics->GetGameWidth();
        const int height = graphics->GetGameHeight();
        m_board = m_frameTexture
                      ? boards->CreateBoardForTexture(width, height, width, height, m_frameTexture)
                      : boards->CreateBoard(width, height, 0);
        if (m_board) m_board->m_quad->m_opacity = 255;
    }
    MarkSeen();
    m_renderer.SetVolume(kVolume);
    m_renderer.Run();
}

void MovieScene::MarkSeen() const {
    auto* variables = Variable::SystemVariableManager::GetInstance();
    if (!variables) return;
    const std::optional<int> value = variables->intVariables.Find(m_movieName);
    if (value && *value != kSeen) variables->SetInt(m_movieName, 1);
}

void MovieScene::Finalize() {
    CloseMovie();
    Scene::Finalize();
}

void MovieScene::CloseMovie() {
    // The streaming thread writes under m_lock into the board's texture: it stops first.
    m_renderer.Close();
    m_frameTexture.reset();
    if (!m_board) return;
    if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->DeleteBoard(m_board);
    m_board = nullptr;
}

void MovieScene::Update() {
    // A movie that did not open never ends: only the player goes on from it.
    const bool over = m_renderer.IsEndOfStream();
    // Once: a scene that cannot be made is not asked for on every frame.
    if (over && !m_overSeen) Finish();
    m_overSeen = over;
}

void MovieScene::DrawScene(Platform::GpuDevice* device) {
    Scene::DrawScene(device);
    if (!m_board) return;
    std::lock_guard held(m_lock);
    m_board->Draw(nullptr);
}

void MovieScene::OnLeftButtonUp(const Input::Point&) { Finish(); }

void MovieScene::OnKeyUp(int key) {
    if (Input::IsEnterKey(key)) Finish();
}

void MovieScene::Finish() {
    SceneManager* manager = SceneManager::GetInstance();
    if (!manager || manager->GetCurrentScene() != this) return;
    if (m_nextScene.empty()) {
        manager->ReturnFromScene(this);
        return;
    }
    if (Scene* next = manager->CreateScene(m_nextScene)) manager->ReplaceScene(this, next);
}

}  // namespace Scenes

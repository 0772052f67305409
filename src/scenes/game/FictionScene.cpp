/*
 * Runs the fiction notice as three phases that Update steps once per frame: opacity rises by
 * kFadeStep, holds for kHoldMs on the platform clock, then falls, after which the scene replaces
 * itself with a MovieScene. The picture board is created in Initialize and released by Finalize or
 * the destructor; DeleteBoard nulls the pointer, so the second of these calls does nothing.
 */
#include "scenes/game/FictionScene.h"

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "input/EnterKey.h"
#include "io/FileManager.h"
#include "platform/clock.h"
#include "scenes/MovieScene.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"

namespace Scenes {
namespace {

// Registers the factory during static initialization, so the scene manager can create this scene
// by kClassName.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(FictionScene::kClassName, [] { return std::make_unique<FictionScene>(); });

constexpr int kShownWidth = 1024;
constexpr int kShownHeight = 576;

}  // namespace

FictionScene::~FictionScene() { DeleteBoard(); }

void FictionScene::Initialize() {
    Scene::Initialize();
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    if (boards && files)
        m_board = boards->CreateImageBoard(files->GetPath(IO::FileManager::Texture) + kPicture);
    if (m_board) {
        m_board->CreateVertex(kShownWidth, kShownHeight);
        m_board->SetSourcePosition(0, 0);
    }
    m_opacity = 0;
    m_phase = kFadingIn;
}

void FictionScene::Finalize() {
    Scene::Finalize();
    DeleteBoard();
}

void FictionScene::DeleteBoard() {
    if (!m_board) return;
    if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->DeleteBoard(m_board);
    m_board = nullptr;
}

void FictionScene::Update() {
    m_layout.Update();
    switch (m_phase) {
        case kFadingIn:
            // From 0 the steps reach 250, which is at least 246. At that point the opacity is set
            // to exactly 255 and the hold timer starts.
            if (m_opacity < 246) {
                m_opacity += kFadeStep;
            } else {
                m_phase = kHolding;
                m_holdStart = Platform::GetMilliseconds();
                m_opacity = 255;
            }
            break;
        case kHolding:
            if (Platform::GetMilliseconds() - m_holdStart > kHoldMs) m_phase = kFadingOut;
            break;
        case kFadingOut:
            // From 255 the steps go 245, 235 … 15, 5. At 5 the opacity is zeroed and the movie
            // scene takes over.
            if (m_opacity > 9) {
                m_opacity -= kFadeStep;
            } else {
                m_opacity = 0;
                StartOpeningMovie();
            }
            break;
    }
}

void FictionScene::StartOpeningMovie() {
    SceneManager* manager = SceneManager::GetInstance();
    const auto* settings = Setting::SettingManager::GetInstance();
    if (!manager) return;
    auto* movie = dynamic_cast<MovieScene*>(manager->CreateScene(MovieScene::kClassName));
    if (!movie) return;
    if (settings) movie->m_movieName = settings->m_systemSetting.openingMovieName;
    movie->m_nextScene = kNextScene;
    manager->ReplaceScene(this, movie);
}

void FictionScene::DrawScene(Platform::GpuDevice* device) {
    Scene::DrawScene(device);
    if (!m_board) return;
    // Only the low byte of m_opacity reaches the quad; the phases keep the value within 0..255.
    m_board->m_quad->m_opacity = static_cast<std::uint8_t>(m_opacity & 0xFF);
    m_board->Draw(nullptr);
}

// Skips whatever remains of the fade-in or hold, and the fade-out starts from the current opacity.
void FictionScene::OnLeftButtonUp(const Input::Point&) { m_phase = kFadingOut; }

void FictionScene::OnKeyUp(int key) {
    if (Input::IsEnterKey(key)) m_phase = kFadingOut;
}

}  // namespace Scenes

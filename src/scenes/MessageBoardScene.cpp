/*
 * Shows a script's picture board, fading it in and out over the play scene. SetBoard loads the
 * picture and starts the fade-in. Update then moves m_state one step each frame through fade-in,
 * hold and fade-out, and calls GoBack at the end. Resume starts the sound, clicks and keys cut the
 * hold short, and m_returned keeps the screen from going back twice.
 */
#include "scenes/MessageBoardScene.h"

#include "audio/SoundManager.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "io/FileManager.h"
#include "io/ResourceName.h"
#include "platform/clock.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/SceneRegistry.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered = RegisterSceneClass(
    MessageBoardScene::kClassName, [] { return std::make_unique<MessageBoardScene>(); });

constexpr const char* kKeyword = "messageboard";

}  // namespace

// The old board goes first, so a rejected or failed load leaves none, and Update then ends the
// screen. An empty sound leaves m_sound as it was.
void MessageBoardScene::SetBoard(const std::string& sound, const std::string& image) {
    SetDefaultView();
    m_board.reset();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!IO::IsNameInsideFolder(image)) {
        Scenario::LogCommand(kKeyword, "フォルダの外のファイルは指定できません。", image);
    } else if (files && boards) {
        m_board.reset(boards->CreateImageBoard(files->GetPath(IO::FileManager::Texture) + "UI\\" +
                                               image + ".png"));
    }
    // Fully transparent, so the fade-in starts from nothing.
    if (m_board && m_board->m_quad) m_board->m_quad->m_opacity = 0;
    m_state = kFadingIn;
    if (!sound.empty()) m_sound = sound;
}

void MessageBoardScene::Finalize() {
    Scene::Finalize();
    m_board.reset();
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->UnloadChannel(kSoundChannel);
}

void MessageBoardScene::Resume() {
    if (m_sound.empty()) return;
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        sounds->Load(m_sound, kSoundChannel, false, true);
        sounds->Play(m_sound, false);
    }
}

void MessageBoardScene::Update() {
    // Update may still run after GoBack; without this guard, Back would be called again.
    if (m_returned) return;
    if (!m_board || !m_board->m_quad) {
        // Nothing would fade, and nothing else would end the screen.
        Scenario::LogCommand(kKeyword, "画像を表示できないため、すぐに戻ります。");
        GoBack();
        return;
    }
    std::uint8_t& opacity = m_board->m_quad->m_opacity;
    const int before = opacity;
    switch (m_state) {
        case kFadingIn:
            // Adds 5, clamped to 255. The state changes in the frame that reaches 255: with before
            // at 250, opacity becomes 255 and holding starts, 51 frames after starting from 0.
            opacity =
                static_cast<std::uint8_t>(before + kFadeStep > 255 ? 255 : before + kFadeStep);
            if (before >= 255 - kFadeStep) {
                m_state = kHolding;
                m_holdStart = Platform::GetMilliseconds();
            }
            break;
        case kHolding: {
            Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
            const bool playing = !m_sound.empty() && sounds && sounds->IsLoaded(m_sound);
            // Both conditions are needed: more than kHoldMs since the hold began, and the sound no
            // longer loaded. A sound that stays loaded keeps the board up.
            if (Platform::GetMilliseconds() - m_holdStart > kHoldMs && !playing)
                m_state = kFadingOut;
            break;
        }
        case kFadingOut:
            // Mirrors the fade-in: from 255 the frame with before at 5 sets 0 and goes back, again
            // 51 frames.
            opacity = static_cast<std::uint8_t>(before <= kFadeStep ? 0 : before - kFadeStep);
            if (before <= kFadeStep) GoBack();
            break;
        default:
            break;
    }
}

void MessageBoardScene::DrawScene(Platform::GpuDevice* device) {
    ApplyCamera(m_camera, device);
    if (m_board) m_board->Draw();
}

void MessageBoardScene::GoBack() {
    // kNone makes the switch do nothing on any further frame.
    m_state = kNone;
    m_returned = true;
    Back(nullptr);
}

void MessageBoardScene::SkipHold() {
    // A click during the fade-in is ignored; during the hold it skips both the three seconds and
    // the wait for the sound.
    if (m_state == kHolding) m_state = kFadingOut;
}

void MessageBoardScene::OnLeftButtonDown(const Input::Point&) { SkipHold(); }

void MessageBoardScene::OnKeyDown(int) { SkipHold(); }

}  // namespace Scenes

#include "scenes/EndingScene.h"

#include <cstdio>
#include <string>

#include "audio/SoundManager.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "input/EnterKey.h"
#include "io/FileManager.h"
#include "platform/clock.h"
#include "scenes/SceneRegistry.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(EndingScene::kClassName, [] { return std::make_unique<EndingScene>(); });

constexpr int kMusicChannel = 0;

std::string EndingFolder() {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    return files ? files->GetPath(IO::FileManager::Texture) + "Ending\\" : std::string();
}

}  // namespace

void EndingScene::Initialize() {
    SetDefaultView();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards) return;
    const std::string folder = EndingFolder();
    for (int number = 0; number < kStripCount; ++number) {
        char file[16];
        std::snprintf(file, sizeof file, "%02d.png", number + 1);
        Strip strip;
        // Numbered among the strips shown, so that a missing one leaves no gap in the roll.
        strip.number = m_stripsLoaded;
        strip.board.reset(boards->CreateBoardWithImage(kStripSize, kStripSize, folder + file));
        // A strip that cannot be shown is left out; the roll runs with the others.
        if (!strip.board || !strip.board->m_quad) continue;
        strip.board->m_x = 0;
        strip.board->m_y = kScreenHeight;
        strip.board->m_quad->m_opacity = 255;
        m_strips.push_back(std::move(strip));
        ++m_stripsLoaded;
    }
    if (!m_strips.empty()) m_strips.front().active = true;
    m_overlay.reset(boards->CreateImageBoard(folder + "end.png"));
    if (m_overlay && m_overlay->m_quad) m_overlay->m_quad->m_opacity = 255;
    m_state = kWaiting;
    m_startTime = Platform::GetMilliseconds();
}

void EndingScene::Finalize() {
    Scene::Finalize();
    m_strips.clear();
    m_overlay.reset();
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->UnloadChannel(kMusicChannel);
}

void EndingScene::StartRoll() {
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        sounds->Clear();
        sounds->Load(kMusic, kMusicChannel, true, true);
        const double length = sounds->GetLength(kMusic);
        m_speed = kRollDistance / ((length > 0 ? length : kFallbackMusicMs) * kRollStretch);
        sounds->ResumeChannel(kMusicChannel, true);
    } else {
        m_speed = kRollDistance / (kFallbackMusicMs * kRollStretch);
    }
    m_startTime = Platform::GetMilliseconds();
    m_state = kRolling;
}

void EndingScene::Update() {
    Scene::Update();
    const std::uint32_t now = Platform::GetMilliseconds();
    if (m_state == kWaiting) {
        if (now - m_startTime > kWaitMs) StartRoll();
        return;
    }
    if (m_overlay && m_overlay->m_quad) {
        std::uint8_t& opacity = m_overlay->m_quad->m_opacity;
        opacity = static_cast<std::uint8_t>(opacity <= kFadeStep ? 0 : opacity - kFadeStep);
    }
    if (m_strips.empty() && m_rolling) {
        // Without any strip the roll is over at once: the screen ends after the pause.
        m_rolling = false;
        m_endTime = now;
    }
    if (!m_rolling) {
        if (now - m_endTime > kEndMs) Back(nullptr);
        return;
    }
    Roll();
}

void EndingScene::Roll() {
    const std::uint32_t now = Platform::GetMilliseconds();
    const auto period = static_cast<std::uint32_t>(kStripSize / m_speed);
    if (period == 0) return;
    const std::uint32_t elapsed = now - m_startTime;
    const std::uint32_t passed = elapsed / period;
    const auto rise = static_cast<int>((elapsed % period) * m_speed);
    // The next strip comes up in the frame its predecessor's period ends: started a frame
    // later, it left the screen's bottom rows empty, a black seam, for that frame.
    if (m_strips.size() > 1 && passed > static_cast<std::uint32_t>(m_strips.front().number))
        m_strips[1].active = true;
    for (Strip& strip : m_strips) {
        if (!strip.active) continue;
        strip.board->m_y = kScreenHeight - rise;
        // The strip of the previous period goes on up by another strip's height.
        if (static_cast<std::uint32_t>(strip.number) + 1 == passed) strip.board->m_y -= kStripSize;
    }
    const int frontY = m_strips.front().board->m_y;
    if (frontY <= kScreenHeight - kStripSize) {
        if (m_strips.size() > 1) {
            m_strips[1].active = true;
        } else {
            // The last strip stays with its lower edge on the bottom of the screen.
            m_rolling = false;
            m_endTime = now;
        }
    }
    if (frontY <= -kStripSize) m_strips.pop_front();
}

void EndingScene::DrawScene(Platform::GpuDevice* device) {
    ApplyCamera(m_camera, device);
    if (m_overlay) m_overlay->Draw();
    for (Strip& strip : m_strips) strip.board->Draw();
}

void EndingScene::Skip() {
    if (m_state == kWaiting)
        StartRoll();
    else
        Back(nullptr);
}

void EndingScene::OnLeftButtonDown(const Input::Point&) { Skip(); }

void EndingScene::OnKeyDown(int key) {
    if (Input::IsEnterKey(key)) Skip();
}

}  // namespace Scenes

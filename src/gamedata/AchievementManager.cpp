/*
 * Queues unlock notices and runs them one at a time. Each Achievement loads its picture at the
 * right edge of the screen, then Update takes it through three phases: an eased slide to the left
 * over 30 steps, a hold, and a fade that removes 20 opacity per frame. The manager updates and
 * draws only the front notice and drops it once its Update returns false, so the next notice
 * starts moving on the following frame.
 */
#include "gamedata/AchievementManager.h"

#include <algorithm>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "io/FileManager.h"
#include "utility/TextConversion.h"

namespace GameData {

AchievementManager::Achievement::Achievement(const std::string& name) {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    IO::FileManager* files = IO::FileManager::GetInstance();
    if (!boards || !files) return;
    m_board.reset(boards->CreateImageBoard(files->GetPath(IO::FileManager::Texture) + "Adv\\" +
                                           name + ".png"));
    // A board without a quad is dropped too, so once m_board is set, Update can reach the quad's
    // opacity without a further check.
    if (!m_board || !m_board->m_quad) {
        m_board.reset();
        return;
    }
    m_board->m_x = kScreenRight;
    m_board->m_y = kTop;
    m_board->m_quad->m_opacity = 255;
    m_board->SetSourcePosition(0, 0);
    m_slide.Initialize(Utility::IncrementCalculator::kEaseOut,
                       static_cast<float>(m_board->GetWidth()), kSlideSteps);
}

bool AchievementManager::Achievement::Update() {
    if (!m_board) return false;
    switch (m_phase) {
        case kSlidingIn:
            // The counter runs one past the last step before the phase ends; the curve is
            // only defined up to it.
            m_board->m_x =
                kScreenRight - static_cast<int>(m_slide.GetValue(std::min(m_counter, kSlideSteps)));
            m_board->m_y = kTop;
            // The slide lasts 32 updates, counter 0 to 31, and the last two are both at step 30;
            // the holding phase then starts with counter 1 after the increment below.
            if (m_counter > kSlideSteps) {
                m_phase = kHolding;
                m_counter = 0;
            }
            ++m_counter;
            return true;
        case kHolding:
            // Holding lasts 61 updates: counter values 1 to 60 count up, and 61 switches to the
            // fade.
            if (m_counter > kHoldFrames) {
                m_counter = 1;
                m_phase = kFadingOut;
            } else {
                ++m_counter;
            }
            return true;
        case kFadingOut: {
            // From 255 the fade takes 13 updates: 235, 215, …, 15, then clamped to 0, which ends
            // the notice.
            const int opacity = std::max(m_board->m_quad->m_opacity - kFadeStep, 0);
            m_board->m_quad->m_opacity = static_cast<std::uint8_t>(opacity);
            ++m_counter;
            return opacity != 0;
        }
    }
    // Reached only for a phase outside the three, which ends the notice.
    return false;
}

void AchievementManager::Achievement::Draw() {
    if (m_board) m_board->Draw(nullptr);
}

void AchievementManager::Push(const std::string& name) {
    // Notices queue in push order; a name pushed again is queued again.
    m_queue.push_back(std::make_unique<Achievement>(name));
}

void AchievementManager::CheckBonusUnlock(const std::string& variableName) {
    if (variableName == Utility::Utf8ToString("シーン回想0002"))
        Push(Utility::Utf8ToString("おまけシナリオ"));
}

void AchievementManager::Update() {
    if (m_queue.empty()) return;
    if (!m_queue.front()->Update()) m_queue.pop_front();
}

void AchievementManager::Draw() {
    if (!m_queue.empty()) m_queue.front()->Draw();
}

void AchievementManager::Clear() {
    while (!m_queue.empty()) m_queue.pop_front();
}

}  // namespace GameData

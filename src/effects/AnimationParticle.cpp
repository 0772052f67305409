/*
 * Builds and adjusts one particle: Create loads the named stop-motion animation, and the placing
 * and colouring helpers all write through Board(), checking it for null, so a particle whose
 * animation failed to load can still be moved and faded without effect. Start resets the
 * animation's frame and clock, and WaitUnseen combines these steps to park a particle hidden at
 * its own place.
 */
#include "effects/AnimationParticle.h"

#include "drawing/TextureBoard.h"
#include "effects/EffectResources.h"
#include "platform/clock.h"

namespace Effects {

std::unique_ptr<AnimationParticle> AnimationParticle::Create(const std::string& animationName) {
    auto particle = std::make_unique<AnimationParticle>();
    particle->animation = std::make_unique<Objects::StopMotionAnimation>();
    particle->animation->Initialize();
    particle->animation->Load(animationName);
    return particle;
}

void AnimationParticle::SetOpacity(float value) {
    opacity = value;
    SetBoardOpacity(Board(), value);
}

void AnimationParticle::CentreBoard(int width, int height) {
    if (Drawing::TextureBoard* board = Board()) {
        // Integer halving truncates: a 25 x 15 frame centred on (100, 50) puts the corner at (88,
        // 43).
        board->m_x = x - width / 2;
        board->m_y = y - height / 2;
    }
}

void AnimationParticle::PlaceBoard(int boardX, int boardY, float scale) {
    if (Drawing::TextureBoard* board = Board()) {
        board->m_x = boardX;
        board->m_y = boardY;
        board->m_scale = scale;
    }
}

void AnimationParticle::SetColours(std::uint32_t colour) {
    if (Drawing::TextureBoard* board = Board())
        board->SetCornerColors(colour, colour, colour, colour, 0);
}

void AnimationParticle::Start(int playMode) {
    animation->m_playMode = playMode;
    animation->m_currentFrame = 0;
    // A stopped mode stores 0 rather than the current time; a playing mode starts timing frame 0
    // from now.
    animation->m_lastSwitch =
        playMode == Objects::StopMotionAnimation::kStopped ? 0 : Platform::GetMilliseconds();
}

void AnimationParticle::WaitUnseen(float scale, int playMode) {
    state = 0;
    PlaceBoard(x, y, scale);
    SetOpacity(0);
    Start(playMode);
}

void AnimationParticle::Finalize() {
    animation->Finalize();
    animation->Reset();
}

}  // namespace Effects

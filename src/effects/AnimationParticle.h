// One particle of the particle effects: a looping or single-run sprite-sheet animation with a
// position, a velocity, an opacity, a countdown and a state whose meaning each effect gives.
//
// The effect owns its particles and writes the animation's play mode, frame and clock, its
// board's position, scale and opacity, and for some effects the animation's object position
// (the animation draws at board position plus object position). A particle whose animation
// could not be loaded has no board; every write to the board then does nothing. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "objects/StopMotionAnimation.h"

namespace Effects {

struct AnimationParticle {
    // A particle showing the named animation, loaded; its board is null when the animation
    // cannot be loaded.
    static std::unique_ptr<AnimationParticle> Create(const std::string& animationName);

    Drawing::TextureBoard* Board() const { return animation->m_quad.get(); }
    // Writes `value` into the particle's opacity and, truncated, into its board's.
    void SetOpacity(float value);
    // Puts the board's top-left corner so that a frame of width x height is centred on (x, y).
    void CentreBoard(int width, int height);
    // The board's top-left corner and scale.
    void PlaceBoard(int boardX, int boardY, float scale);
    // All four corner colours, the opacity kept apart from them.
    void SetColours(std::uint32_t colour);
    // Play mode, frame 0, and the frame clock: now for a playing mode, 0 for a stopped one.
    void Start(int playMode);
    // Made to wait its countdown unseen: state 0, the board at (x, y) and `scale`, opacity 0,
    // started in `playMode`.
    void WaitUnseen(float scale, int playMode);
    void Finalize();

    std::unique_ptr<Objects::StopMotionAnimation> animation;
    int x = 0;
    int y = 0;
    float dx = 0;
    float dy = 0;
    float opacity = 0;
    int countdown = 0;
    int state = 0;
};

}  // namespace Effects

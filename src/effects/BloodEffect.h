// 血痕: a blood stain that shows its first picture for four frames, then the splash, which
// fades in, holds and fades out on a fixed schedule; finished at frame 131.
#pragma once

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class BloodEffect : public Effect {
public:
    // The splash's opacity at a frame from 4 on (the last value for later frames).
    static int SplashOpacity(int frame);

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return m_finished != 0; }
    int GetLayer() override { return 16; }

private:
    Objects::BoardPtr m_splash;
    Objects::BoardPtr m_firstFrames;
    int m_frame = 0;
    int m_finished = 0;
};

}  // namespace Effects

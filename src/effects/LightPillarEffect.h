// 光の柱: a pillar of light played as thirteen pictures, one per frame, the last of which
// stays until a clear command removes it.
#pragma once

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class LightPillarEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override { m_board.reset(); }
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 16; }

    int GetImageIndex() const { return m_imageIndex; }

private:
    // Shows the next picture; nothing after the thirteenth.
    void NextImage();

    Objects::BoardPtr m_board;
    int m_frame = 0;
    int m_imageIndex = 0;
};

}  // namespace Effects

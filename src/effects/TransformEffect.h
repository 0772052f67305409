// 変身: a transformation burst: two pictures centred on the position's layer grow and fade,
// the second from frame 31 on; finished once both have faded.
#pragma once

#include <array>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class TransformEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return m_finished != 0; }
    int GetLayer() override { return 16; }

    // Picture i of the two, for reading; null past the last.
    const Drawing::TextureBoard* GetBoard(std::size_t i) const {
        return i < m_boards.size() ? m_boards[i].get() : nullptr;
    }

private:
    struct Burst {
        float scale = 1.0f;
        float opacity = 0.0f;
        int rising = 1;
    };
    static void Step(Burst& burst, Drawing::TextureBoard* board, float grow, float rise);

    std::array<Objects::BoardPtr, 2> m_boards;
    int m_finished = 0;
    int m_counter = 0;
    std::array<Burst, 2> m_bursts;
};

}  // namespace Effects

// 集中線: speed lines over the whole screen, three pictures shown in turn for four frames
// each, until a clear command removes them.
#pragma once

#include <array>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class CenterLineEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 0; }

    // Picture i of the three, for reading; null past the last.
    const Drawing::TextureBoard* GetBoard(std::size_t i) const {
        return i < m_boards.size() ? m_boards[i].get() : nullptr;
    }

private:
    std::array<Objects::BoardPtr, 3> m_boards;
    int m_counter = 0;
};

}  // namespace Effects

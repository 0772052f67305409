// 空光る: a sky that glows in three layered pictures: the first comes up and stays, the
// second and third rise and fall in turn, until a clear command removes them.
#pragma once

#include <array>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class ShiningSkyEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 16; }

    // Picture i of the three, for reading; null past the last.
    const Drawing::TextureBoard* GetBoard(std::size_t i) const {
        return i < m_boards.size() ? m_boards[i].get() : nullptr;
    }

private:
    int m_rising = 1;
    std::array<Objects::BoardPtr, 3> m_boards;
    int m_index = 0;
};

}  // namespace Effects

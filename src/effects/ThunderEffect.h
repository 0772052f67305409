// 雷: four lightning bolts that flash in turn, 180 frames apart, each up to full opacity and
// slowly out again about every 300 frames, until a clear command removes them.
#pragma once

#include <array>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class ThunderEffect : public Effect {
public:
    class ThunderBoard {
    public:
        virtual ~ThunderBoard() = default;
        // One frame of the bolt's cycle.
        void Step();

        Objects::BoardPtr m_board;
        int m_counter = 0;
    };

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 16; }

    // Bolt i's picture, for reading; null past the last.
    const Drawing::TextureBoard* GetBoard(std::size_t i) const {
        return i < m_bolts.size() ? m_bolts[i].m_board.get() : nullptr;
    }

private:
    std::array<ThunderBoard, 4> m_bolts;
};

}  // namespace Effects

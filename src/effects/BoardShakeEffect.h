// 個別横揺れ and 個別縦揺れ: the target found in the owner scene's position layer (or a
// character named by the position) follows a table of offsets, one entry per update, and is
// put back after the last. "fast" picks the short table, anything else the slow one. They
// stand on layer 0 and draw nothing; without an owner they do nothing and finish at once.
#pragma once

#include <utility>
#include <vector>

#include "effects/Effect.h"

namespace Objects {
class ObjectManager;
}

namespace Effects {

class BoardShakeEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override {}
    bool IsFinished() override;
    int GetLayer() override { return 0; }

protected:
    using Offsets = std::vector<std::pair<float, float>>;
    virtual const Offsets& Table(bool fast) const = 0;
    virtual void PutBack() = 0;
    Objects::ObjectManager* Layers() const;

    int m_savedX = 0;
    int m_savedY = 0;
    int m_speed = 0;  // 0 slow, 1 fast
    int m_gone = 0;
    std::size_t m_entry = 0;
    Offsets m_offsets;
    Objects::Object* m_target = nullptr;  // not owned; touched only after a presence test
};

class HorizontalShakeEffect : public BoardShakeEffect {
protected:
    const Offsets& Table(bool fast) const override;
    // Backgrounds and event pictures to 0,0, other targets to where they were.
    void PutBack() override;
};

class VirticalShakeEffect : public BoardShakeEffect {
protected:
    const Offsets& Table(bool fast) const override;
    void PutBack() override;
};

}  // namespace Effects

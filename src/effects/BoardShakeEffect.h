// 個別横揺れ and 個別縦揺れ: the target found in the owner scene's position layer (or a
// character named by the position) follows a table of offsets, one entry per update, and is
// put back after the last. "fast" picks the short table, anything else the slow one. They
// stand on layer 0 and draw nothing; without an owner they do nothing and finish at once.
#pragma once

#include <cstdint>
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
    // The target back at its place, where a save should find it.
    void PutAtRest() override;

protected:
    using Offsets = std::vector<std::pair<float, float>>;
    virtual const Offsets& Table(bool fast) const = 0;
    virtual void PutBack(Objects::Object& target) = 0;
    // The target while it stands in the owner scene; null once it has gone.
    Objects::Object* PresentTarget() const;
    Objects::ObjectManager* Layers() const;

    int m_savedX = 0;
    int m_savedY = 0;
    int m_speed = 0;  // 0 slow, 1 fast
    int m_gone = 0;
    std::size_t m_entry = 0;
    Offsets m_offsets;
    std::uint64_t m_target = 0;  // the target's serial; 0 without one
};

class HorizontalShakeEffect : public BoardShakeEffect {
protected:
    const Offsets& Table(bool fast) const override;
    // Backgrounds and event pictures to 0,0, other targets to where they were.
    void PutBack(Objects::Object& target) override;
};

class VirticalShakeEffect : public BoardShakeEffect {
protected:
    const Offsets& Table(bool fast) const override;
    void PutBack(Objects::Object& target) override;
};

}  // namespace Effects

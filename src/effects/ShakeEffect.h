// キャラ振動 and the one-time shakes: the target found in the position's layer of the effect's
// scene (or a character named by the position) moves by a shrinking alternating offset, one
// step per update, and is put back at the end. They stand on layer 0 and draw nothing.
#pragma once

#include <cstdint>

#include "effects/Effect.h"

namespace Objects {
class ObjectManager;
}

namespace Effects {

class ShakeEffect : public Effect {
public:
    // The offset of step n: -(10 - n/3) for even n, +(10 - n/3) for odd n, toward zero.
    static int AlternatingOffset(int step);

    void Initialize() override;
    // Puts the target back while it still stands in the scene.
    void Finalize() override;
    void Update() override;
    void Draw() override {}
    // At the last step the target is put back and the answer is true.
    bool IsFinished() override;
    int GetLayer() override { return 0; }
    // The target back at its place, where a save should find it.
    void PutAtRest() override;

protected:
    virtual Objects::Object* FindTarget(const Objects::ObjectManager& objects) const;
    // The target while it stands where the shake expects it; null once it has gone.
    virtual Objects::Object* PresentTarget() const;
    virtual void Move(Objects::Object& target, int offset);
    virtual int Length() const { return 30; }
    virtual void PutBack(Objects::Object& target);

    int PositionLayer() const;

    int m_savedX = 0;
    int m_savedY = 0;
    double m_offset = 0.0;
    int m_step = 0;
    int m_gone = 0;
    std::uint64_t m_target = 0;  // the target's serial; 0 without one
    // A character found by its name rather than in the position's layer: it is present
    // while it stands in any layer, so that it shakes like one found by its layer.
    bool m_foundByName = false;
};

// キャラ一回振動: three steps of x, the first character or board of the layer.
class OnceShakeEffect : public ShakeEffect {
protected:
    Objects::Object* FindTarget(const Objects::ObjectManager& objects) const override;
    int Length() const override { return 3; }
    void PutBack(Objects::Object& target) override;
};

// キャラ1回振動縦: the same in y; present anywhere in the current scene.
class OnceShakeVirticalEffect : public OnceShakeEffect {
protected:
    Objects::Object* PresentTarget() const override;
    void Move(Objects::Object& target, int offset) override;
};

}  // namespace Effects

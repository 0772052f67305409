// キャラ振動 and the one-time shakes: the target found in the position's layer of the current
// scene (or a character named by the position) moves by a shrinking alternating offset, one
// step per update, and is put back at the end. They stand on layer 0 and draw nothing.
#pragma once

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
    // Puts the target back while it still stands in the current scene.
    void Finalize() override;
    void Update() override;
    void Draw() override {}
    // At the last step the target is put back and the answer is true.
    bool IsFinished() override;
    int GetLayer() override { return 0; }

protected:
    virtual Objects::Object* FindTarget(const Objects::ObjectManager& objects) const;
    // Whether the target may be touched: it stands where the shake expects it.
    virtual bool IsPresent() const;
    virtual void Move(int offset);
    virtual int Length() const { return 30; }
    virtual void PutBack();

    static Objects::ObjectManager* Scene();
    int PositionLayer() const;

    int m_savedX = 0;
    int m_savedY = 0;
    double m_offset = 0.0;
    int m_step = 0;
    int m_gone = 0;
    Objects::Object* m_target = nullptr;  // not owned; touched only after a presence test
    // A character found by its name rather than in the position's layer: it is present
    // while it stands in any layer, so that it shakes like one found by its layer.
    bool m_foundByName = false;
};

// キャラ一回振動: three steps of x, the first character or board of the layer.
class OnceShakeEffect : public ShakeEffect {
protected:
    Objects::Object* FindTarget(const Objects::ObjectManager& objects) const override;
    int Length() const override { return 3; }
    void PutBack() override;
};

// キャラ1回振動縦: the same in y; present anywhere in the current scene.
class OnceShakeVirticalEffect : public OnceShakeEffect {
protected:
    bool IsPresent() const override;
    void Move(int offset) override;
};

}  // namespace Effects

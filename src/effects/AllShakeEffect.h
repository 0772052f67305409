// 画面振動, 横揺れ and 縦揺れ: one child shake per occupied layer of the lower stack (the
// backgrounds, the characters and the event pictures; not the effect, face or UI layers).
// The children stand in no layer: this effect updates them and deletes each as it ends.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "effects/Effect.h"

namespace Objects {
class ObjectManager;
}

namespace Effects {

class AllShakeEffect : public Effect {
public:
    // The layer indices of the lower stack, in order.
    static const std::list<int>& LowerStack();

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override {}
    bool IsFinished() override { return m_children.empty(); }
    int GetLayer() override { return 0; }
    void PutAtRest() override;

protected:
    // The scene whose layers are walked: the effect's scene here.
    virtual Objects::ObjectManager* Layers() const;
    // A configured child for the layer, not yet initialised.
    virtual std::unique_ptr<Effect> MakeChild(const std::string& layerName) const;

    std::list<std::unique_ptr<Effect>> m_children;
};

// 横揺れ: 個別横揺れ children in the owner scene, which get the effect's own argument.
class AllHorizontalShakeEffect : public AllShakeEffect {
protected:
    Objects::ObjectManager* Layers() const override;
    std::unique_ptr<Effect> MakeChild(const std::string& layerName) const override;
};

// 縦揺れ: the same with 個別縦揺れ children.
class AllVirticalShakeEffect : public AllHorizontalShakeEffect {
protected:
    std::unique_ptr<Effect> MakeChild(const std::string& layerName) const override;
};

}  // namespace Effects

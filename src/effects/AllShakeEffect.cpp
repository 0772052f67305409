/*
 * Splits a whole-scene shake into one child effect per occupied layer. Initialize walks LowerStack
 * in order, skips missing or empty layers, builds each child through the virtual MakeChild, gives
 * it the effect's name and initialises it. Update then drives the children and finalises and
 * removes each as it reports finished, so the parent finishes when its last child does, or at once
 * when no layer held objects. The horizontal and vertical variants change the children made and
 * pass the effect's argument on; the vertical one keeps the horizontal one's choice of scene.
 */
#include "effects/AllShakeEffect.h"

#include "effects/BoardShakeEffect.h"
#include "effects/EffectManager.h"
#include "effects/ShakeEffect.h"
#include "objects/ObjectManager.h"
#include "scenes/Scene.h"

namespace Effects {
namespace {

const EffectRegistration<AllShakeEffect> kAll("\x89\xe6\x96\xca\x90\x55\x93\xae");  // 画面振動
const EffectRegistration<AllHorizontalShakeEffect> kHorizontal(
    "\x89\xa1\x97\x68\x82\xea");  // 横揺れ
const EffectRegistration<AllVirticalShakeEffect> kVertical("\x8f\x63\x97\x68\x82\xea");  // 縦揺れ

template <typename Child>
std::unique_ptr<Effect> Configured(const std::string& layerName, const std::string& argument,
                                   Scenes::Scene* owner) {
    // The child gets the layer name as its position, plus the argument and owner; it is returned
    // uninitialised.
    auto child = std::make_unique<Child>();
    child->m_position = layerName;
    child->m_argument = argument;
    child->m_owner = owner;
    return child;
}

}  // namespace

const std::list<int>& AllShakeEffect::LowerStack() {
    // 背景下, 背景上, then 立ち絵左外 to イベント上: エフェクト下 (2) is left out.
    static const std::list<int> kLayers{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    return kLayers;
}

Objects::ObjectManager* AllShakeEffect::Layers() const { return SceneLayers(); }

std::unique_ptr<Effect> AllShakeEffect::MakeChild(const std::string& layerName) const {
    // The owner tells the children which scene to shake.
    return Configured<ShakeEffect>(layerName, "", m_owner);
}

void AllShakeEffect::Initialize() {
    Objects::ObjectManager* objects = Layers();
    // No object manager means no children, so IsFinished is true at once.
    if (!objects) return;
    for (int layer : LowerStack()) {
        const Objects::ObjectManager::Layer* list = objects->GetLayer(layer);
        if (!list || list->empty()) continue;
        std::unique_ptr<Effect> child = MakeChild(Objects::ObjectManager::LayerName(layer));
        // Each child carries the parent's name.
        child->m_name = m_name;
        child->Initialize();
        m_children.push_back(std::move(child));
    }
}

void AllShakeEffect::Update() {
    for (auto child = m_children.begin(); child != m_children.end();) {
        (*child)->Update();
        // Finalize runs before erase, because erase destroys the child; erase returns the next
        // position, so the loop does not advance twice.
        if ((*child)->IsFinished()) {
            (*child)->Finalize();
            child = m_children.erase(child);
        } else {
            ++child;
        }
    }
}

void AllShakeEffect::PutAtRest() {
    for (auto& child : m_children) child->PutAtRest();
}

void AllShakeEffect::Finalize() {
    // Remaining children are finalised before being destroyed, leaving the effect finished.
    for (auto& child : m_children) child->Finalize();
    m_children.clear();
}

Objects::ObjectManager* AllHorizontalShakeEffect::Layers() const {
    // Null without an owner, which leaves the effect with no children.
    return m_owner ? &m_owner->m_objectManager : nullptr;
}

std::unique_ptr<Effect> AllHorizontalShakeEffect::MakeChild(const std::string& layerName) const {
    return Configured<HorizontalShakeEffect>(layerName, m_argument, m_owner);
}

std::unique_ptr<Effect> AllVirticalShakeEffect::MakeChild(const std::string& layerName) const {
    return Configured<VirticalShakeEffect>(layerName, m_argument, m_owner);
}

}  // namespace Effects
